/*
 * Copies the device's colours into two tables and shows either one again. ReadHardwarePalette must
 * come first, since both other functions only send what the tables hold.
 */
#include "video_palette.h"

#include "platform/graphics_device.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

using platform::Device;

void ReadHardwarePalette() {
  const auto& device = Device();
  for (int color = 0; color <= device.MaxColor(); ++color) {
    // A colour number selects a palette register, whose value in turn selects the DAC entry.
    const platform::Rgb6 rgb = device.DacEntry(device.PaletteRegister(color));
    const RgbEntry entry{rgb.r, rgb.g, rgb.b};
    RgbTable()[static_cast<std::size_t>(color)] = entry;
    // The second copy stays unaffected by later edits to RgbTable.
    StartupPalette()[static_cast<std::size_t>(color)] = entry;
  }
}

namespace {

void Show(const RgbPalette& palette) {
  auto& device = Device();
  for (int color = 0; color <= device.MaxColor(); ++color) {
    const RgbEntry& entry = palette[static_cast<std::size_t>(color)];
    device.SetPaletteRGB(color, entry.red, entry.green, entry.blue);
  }
}

}  // namespace

void ApplyRgbTable() {
  Show(RgbTable());
}

void RestoreStartupPalette() {
  Show(StartupPalette());
}

}  // namespace vdx::toolkit
