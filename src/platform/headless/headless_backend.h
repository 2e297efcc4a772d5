#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"

namespace vdx::platform {

// Scripted input on a virtual clock. Script lines (UTF-8): key NAME, text STRING,
// move X Y, click X Y, rclick X Y, press X Y, release, wheel X Y N (the pointer to X Y, the
// wheel N notches, positive towards the user), wait MS, shot FILE.png, quit;
// empty lines and lines starting with '#' are skipped. Invariants: steps run in script
// order; a key is delivered once the program has read the previous one (or left it unread
// for five seconds) and a keystroke's time has passed; a button change waits until the
// previous one was polled and the keys before it were read; the end of the script requests
// quitting.
class HeadlessBackend : public Backend {
 public:
  static constexpr int kKeyGapMs = 40;
  static constexpr int kButtonGapMs = 20;

  HeadlessBackend() = default;
  // Lines that cannot be read are skipped and listed in Errors().
  static HeadlessBackend FromString(std::string_view script);
  // False when the file cannot be read.
  static bool FromFile(const std::string& path, HeadlessBackend& backend);
  const std::vector<std::string>& Errors() const { return errors_; }
  // Files written by shot steps, in order; and those that could not be written.
  const std::vector<std::string>& Shots() const { return shots_; }

  bool Pump(InputSink& sink) override;
  void Sleep(int ms, InputSink& sink) override;
  std::uint64_t NowMs() const override { return now_; }
  void WarpPointer(int, int) override {}
  void SetPointerVisible(bool) override {}
  bool Finished() const { return next_ >= steps_.size(); }

 private:
  enum class Kind { Key, Move, Buttons, Wheel, Wait, Shot, Quit };
  struct Step {
    Kind kind = Kind::Wait;
    KeyBytes key{};
    int x = 0, y = 0;
    int buttons = 0;
    int notches = 0;
    int ms = 0;
    std::string file{};
  };
  void ParseLine(std::string_view line, int number);
  void AddClick(int x, int y, int button);
  bool Ready(const Step& step, const InputSink& sink) const;
  void Run(const Step& step, InputSink& sink);

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::uint64_t now_ = 0;
  std::uint64_t due_ = 0;
  bool quitSent_ = false;
  std::vector<std::string> errors_;
  std::vector<std::string> shots_;
};

}  // namespace vdx::platform
