// Opens the window backend and logs what arrives: "key B" for a plain key, "key 0 S" for an
// extended one, "click X Y BUTTONS" when a button goes down. Esc or closing the window ends
// it. Used by the window smoke test.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics_device.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/services.h"

namespace vp = vdx::platform;

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  int scale = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--scale") == 0) scale = std::atoi(argv[i + 1]);
  }
  std::string error;
  auto backend = vp::SdlBackend::Create(scale, error);
  if (!backend) {
    std::fprintf(stderr, "window: %s\n", error.c_str());
    return 1;
  }
  const int shownScale = backend->Scale();
  vp::SetBackend(std::move(backend));
  vp::GraphicsDevice& device = vp::Device();
  if (!device.OpenDevice("")) {
    std::fprintf(stderr, "%s\n", device.OpenError().c_str());
    return 1;
  }
  device.SetFill(1, 7);
  device.FillRect(0, 0, 639, 479);
  device.SetDrawColor(0);
  device.DrawText(10, 10, "window probe");
  vp::MouseReset();
  vp::MouseShow();
  vp::MouseSelectStatus();
  std::printf("ready scale %d\n", shownScale);
  std::fflush(stdout);
  int buttons = 0;
  while (!vp::QuitRequested()) {
    const vp::MouseState m = vp::MousePoll();
    if (m.buttons != 0 && buttons == 0) std::printf("click %d %d %d\n", m.x, m.y, m.buttons);
    buttons = m.buttons;
    if (vp::KeyWaiting()) {
      const std::uint8_t first = vp::ReadKeyByte();
      if (first == 27) break;
      if (first == 0) {
        std::printf("key 0 %d\n", vp::ReadKeyByte());
      } else {
        std::printf("key %d\n", first);
      }
    }
    std::fflush(stdout);
  }
  std::printf("bye\n");
  device.CloseDevice();
  return 0;
}
