// The desktop's icon picture from window.ico: make_icon_png ICO PNG SCALE.
#include <cstdio>
#include <cstdlib>

#include "main/data_files.h"
#include "platform/graphics_device.h"
#include "platform/png.h"
#include "toolkit/icon_file.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: make_icon_png ICO PNG SCALE\n", stderr);
    return 2;
  }
  const auto icon = vdx::toolkit::ReadIconFile(argv[1]);
  const int scale = std::atoi(argv[3]);
  if (!icon || scale < 1) {
    std::fprintf(stderr, "make_icon_png: %s is not an icon file\n", argv[1]);
    return 1;
  }
  const auto pixels = vdx::program::IconPixels(*icon, scale);
  if (!vdx::platform::WritePixelsPng(vdx::platform::Device(), icon->Width() * scale,
                                     icon->Height() * scale, pixels, argv[2])) {
    std::fprintf(stderr, "make_icon_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
