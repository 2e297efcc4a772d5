#include "main/data_files.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "platform/graphics_device.h"
#include "platform/program_path.h"

namespace vdx::program {

namespace {

namespace fs = std::filesystem;

std::string AsFolder(fs::path folder) {
  std::string text = folder.lexically_normal().string();
  if (!text.empty() && text.back() != '/') text += '/';
  return text;
}

// The data folder beside an installed executable: bin/../share/vorlandix.
std::string BesideExecutable(const fs::path& exe) {
  if (exe.empty()) return {};
  return AsFolder(exe.parent_path().parent_path() / "share" / "vorlandix");
}

// Only a program run from the build tree takes the source tree's assets: an installed one
// that lacks its data must show it, not borrow it from where it was built.
std::string SourceAssets(const fs::path& exe) {
  const std::string buildDir = AsFolder(VDX_BUILD_DIR);
  return exe.string().starts_with(buildDir) ? AsFolder(VDX_SOURCE_ASSETS_DIR) : std::string();
}

}  // namespace

std::string FindDataFolder(std::string_view driverPath, const std::string& name) {
  const fs::path exe = platform::RunningProgramPath();
  const std::array<std::string, 4> folders = {
      driverPath.empty() ? std::string() : AsFolder(fs::path(driverPath)), BesideExecutable(exe),
      AsFolder(VDX_INSTALLED_DATA_DIR), SourceAssets(exe)};
  for (const std::string& folder : folders) {
    std::error_code error;
    if (!folder.empty() && fs::is_regular_file(fs::path(folder) / name, error)) return folder;
  }
  return {};
}

std::vector<std::uint8_t> IconPixels(const toolkit::IconImage& icon, int width, int height) {
  const int w = std::max(width, 0), h = std::max(height, 0);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      pixels[static_cast<std::size_t>(y) * w + x] =
          icon.At(x * icon.Width() / w, y * icon.Height() / h);
  }
  return pixels;
}

std::vector<std::uint32_t> IconRgb(const toolkit::IconImage& icon, int scale) {
  // A device of its own: the default palette, whatever the program's device shows now.
  const platform::GraphicsDevice device;
  std::vector<std::uint32_t> rgb;
  for (std::uint8_t colour : IconPixels(icon, icon.Width() * scale, icon.Height() * scale)) {
    rgb.push_back(platform::Rgb24(device.ShownColor(colour)));
  }
  return rgb;
}

}  // namespace vdx::program
