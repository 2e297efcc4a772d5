#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/icon_file.h"

namespace vdx::program {

// The folder (ending in "/") that holds the program's own data file name: the driver path
// first, then the installed data folder, then the source tree's assets; empty when none
// has it. The working directory is the caller's to try first.
std::string FindDataFolder(std::string_view driverPath, const std::string& name);

// The icon's colour numbers enlarged by scale, row by row.
std::vector<std::uint8_t> IconPixels(const toolkit::IconImage& icon, int scale);
// The same as the screen shows them in the default palette: 0xRRGGBB.
std::vector<std::uint32_t> IconRgb(const toolkit::IconImage& icon, int scale);

}  // namespace vdx::program
