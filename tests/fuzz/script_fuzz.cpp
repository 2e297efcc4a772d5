// Any bytes as a headless input script, read and played to its end on the virtual clock.
// Shots are left out: a script may name any file to write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"

namespace p = vdx::platform;

namespace {

// Takes every step at once, as a program that reads all input would.
class EagerSink : public p::InputSink {
 public:
  void KeyPressed(std::uint8_t, std::uint8_t, bool) override { ++keys; }
  void PointerMoved(int, int) override {}
  void ButtonsChanged(int) override {}
  void WheelTurned(int) override {}
  void QuitRequested() override { quit = true; }
  bool KeysConsumed() const override { return true; }
  bool ButtonsSeen() const override { return true; }
  std::size_t keys = 0;
  bool quit = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string script(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = script.find("shot"); at != std::string::npos;
       at = script.find("shot", at + 1)) {
    script[at] = 'S';
  }
  p::HeadlessBackend backend = p::HeadlessBackend::FromString(script);
  EagerSink sink;
  // Every pass passes the longest wait a script can ask for.
  for (int pass = 0; pass < 100000 && !(sink.quit && backend.Finished()); ++pass)
    backend.Sleep(2147483647, sink);
  if (!sink.quit || !backend.Finished() || sink.keys > size) std::abort();
  return 0;
}
