#include "main/data_files.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/graphics_device.h"

namespace vdx::program {

namespace {

namespace fs = std::filesystem;

std::string AsFolder(fs::path folder) {
  std::string text = folder.lexically_normal().string();
  if (!text.empty() && text.back() != '/') text += '/';
  return text;
}

// The data folder beside an installed executable: bin/../share/vorlandix.
std::string BesideExecutable() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return AsFolder(exe.parent_path().parent_path() / "share" / "vorlandix");
}

std::uint8_t Eight(std::uint8_t six) {
  return static_cast<std::uint8_t>((six * 255 + 31) / 63);
}

}  // namespace

std::string FindDataFolder(std::string_view driverPath, const std::string& name) {
  const std::array<std::string, 4> folders = {
      driverPath.empty() ? std::string() : AsFolder(fs::path(driverPath)),
      AsFolder(VDX_INSTALLED_DATA_DIR), BesideExecutable(), AsFolder(VDX_SOURCE_ASSETS_DIR)};
  for (const std::string& folder : folders) {
    std::error_code error;
    if (!folder.empty() && fs::is_regular_file(fs::path(folder) / name, error)) return folder;
  }
  return {};
}

std::vector<std::uint8_t> IconPixels(const toolkit::IconImage& icon, int scale) {
  const int w = icon.Width() * scale, h = icon.Height() * scale;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      pixels[static_cast<std::size_t>(y) * w + x] = icon.At(x / scale, y / scale);
  }
  return pixels;
}

std::vector<std::uint32_t> IconRgb(const toolkit::IconImage& icon, int scale) {
  // A device of its own: the default palette, whatever the program's device shows now.
  const platform::GraphicsDevice device;
  std::vector<std::uint32_t> rgb;
  for (std::uint8_t colour : IconPixels(icon, scale)) {
    const platform::Rgb6 c = device.ShownColor(colour);
    rgb.push_back(static_cast<std::uint32_t>(Eight(c.r)) << 16 |
                  static_cast<std::uint32_t>(Eight(c.g)) << 8 | Eight(c.b));
  }
  return rgb;
}

}  // namespace vdx::program
