#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace vdx::platform {

// A real window showing page 0 through the DAC, scaled by an integer factor with nearest
// neighbour. Invariants: the pointer is the system's own cursor and never touches the
// framebuffer; a frame is presented only when the device changed; Alt+letter never also
// types the letter; only the left Alt counts as Alt.
class SdlBackend : public Backend {
 public:
  // scale 0: the largest factor that fits the desktop. Null with error when SDL fails.
  static std::unique_ptr<SdlBackend> Create(int scale, std::string& error);
  ~SdlBackend() override;

  bool Pump(InputSink& sink) override;
  void Sleep(int ms, InputSink& sink) override;
  std::uint64_t NowMs() const override;
  void WarpPointer(int x, int y) override;
  void SetPointerVisible(bool visible) override;
  int Scale() const;

  struct Impl;

 private:
  explicit SdlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vdx::platform
