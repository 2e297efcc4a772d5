#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace vdx::platform {

// A real window showing page 0 through the DAC, scaled with nearest neighbour by the
// largest integer factor that fits the window, centred on black (a window smaller than the
// picture shrinks it); the user may resize the window, and F11 toggles full screen.
// Invariants: the pointer is the system's own cursor and never touches the framebuffer; a
// frame is presented only when the device changed; Alt+letter never also types the letter;
// only the left Alt counts as Alt; a confinement narrower than the picture is SDL's window
// mouse rectangle over those pixels at the current size, a full one frees the pointer;
// SDL's offscreen and dummy drivers are used only when SDL_VIDEODRIVER names them, so
// without a display Create fails.
class SdlBackend : public Backend {
 public:
  // scale 0: the largest factor that fits the desktop. Null with error when SDL fails.
  static std::unique_ptr<SdlBackend> Create(int scale, std::string& error);
  ~SdlBackend() override;

  bool Pump(InputSink& sink) override;
  void Sleep(int ms, InputSink& sink) override;
  std::uint64_t NowMs() const override;
  void WarpPointer(int x, int y) override;
  void ConfinePointer(int x1, int y1, int x2, int y2) override;
  void SetPointerVisible(bool visible) override;
  void PutClipboardText(const std::string& utf8) override;
  std::optional<std::string> ClipboardText() override;
  int Scale() const;
  // UTF-8.
  void SetTitle(std::string_view title);
  // width x height pixels as 0xRRGGBB, row by row.
  void SetIcon(int width, int height, std::span<const std::uint32_t> pixels);
  void SetFullscreen(bool on);
  bool Fullscreen() const;

  struct Impl;

 private:
  explicit SdlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vdx::platform
