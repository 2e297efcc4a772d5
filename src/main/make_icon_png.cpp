// The desktop's icon pictures from window.ico, one for each size, as the icon theme keeps
// them: make_icon_png ICO FOLDER NAME SIZE... writes FOLDER/SIZExSIZE/apps/NAME.png.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "main/data_files.h"
#include "platform/graphics_device.h"
#include "platform/png.h"
#include "toolkit/icon_file.h"

namespace {

constexpr int kLargestSize = 1024;

// Puts one square picture of size x size pixels into its folder, creating missing folders first.
// With folder "icons", name "app" and size 48 the file is icons/48x48/apps/app.png.
bool WriteSize(const vdx::toolkit::IconImage& icon, const std::filesystem::path& folder,
               const std::string& name, int size) {
  const std::string edge = std::to_string(size);
  const std::filesystem::path apps = folder / (edge + "x" + edge) / "apps";
  std::error_code error;
  std::filesystem::create_directories(apps, error);
  const std::string file = (apps / (name + ".png")).string();
  // A folder that could not be made counts as a failed write, and the scaled pixels are then not
  // computed.
  if (error || !vdx::platform::WritePixelsPng(vdx::platform::Device(), size, size,
                                              vdx::program::IconPixels(icon, size, size), file)) {
    std::fprintf(stderr, "make_icon_png: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's name, ICO, FOLDER, NAME and at least one SIZE make five.
  if (argc < 5) {
    std::fputs("usage: make_icon_png ICO FOLDER NAME SIZE...\n", stderr);
    return 2;
  }
  const auto icon = vdx::toolkit::ReadIconFile(argv[1]);
  if (!icon) {
    std::fprintf(stderr, "make_icon_png: %s is not an icon file\n", argv[1]);
    return 1;
  }
  for (int i = 4; i < argc; ++i) {
    // atoi gives 0 for a word without a leading number, which the range check then refuses.
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > kLargestSize) {
      std::fprintf(stderr, "make_icon_png: %s is no icon size\n", argv[i]);
      return 2;
    }
    // Sizes are handled in order, so pictures written before a bad size stay.
    if (!WriteSize(*icon, argv[2], argv[3], size)) return 1;
  }
  return 0;
}
