#pragma once

#include <cstdint>
#include <memory>

#include "platform/backend.h"

namespace vdx::platform {

// The program on a web page: page 0 through the DAC on the page's 640 x 480 canvas (the
// page scales it), keys and the mouse from the page. Waiting yields to the browser
// (Asyncify), so a program that waits for input costs no CPU, and while the page is hidden
// nothing runs. Invariants: the canvas shows the device's picture whenever the program
// waits; a key the program takes never reaches the browser; input arrives in the order the
// page saw it.
class WebBackend : public Backend {
 public:
  // canvas: the canvas element's CSS selector.
  static std::unique_ptr<WebBackend> Create(const char* canvas);
  ~WebBackend() override;

  bool Pump(InputSink& sink) override;
  void Sleep(int ms, InputSink& sink) override;
  std::uint64_t NowMs() const override;
  void WarpPointer(int, int) override {}
  void SetPointerVisible(bool visible) override;
  void ShowNow(InputSink& sink) override;

  struct Impl;

 private:
  explicit WebBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vdx::platform
