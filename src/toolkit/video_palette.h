#pragma once

namespace vdx::toolkit {

// RgbTable and StartupPalette entries 0..MaxColor from the device's palette registers and
// DAC.
void ReadHardwarePalette();
// Shows RgbTable entries 0..MaxColor on the device.
void ApplyRgbTable();
// Puts back the colours the hardware showed before ReadHardwarePalette.
void RestoreStartupPalette();

}  // namespace vdx::toolkit
