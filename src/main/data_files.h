#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/icon_file.h"

namespace vdx::program {

// The folder (ending in "/") that holds the program's own data file name: the driver path
// first, then the data folder of the prefix the program runs from, the configured install
// folder, and for a program in the build tree the source tree's assets; empty when none
// has it. The working directory is the caller's to try first.
std::string FindDataFolder(std::string_view driverPath, const std::string& name);

// The icon's colour numbers scaled with nearest neighbour to width x height, row by row.
std::vector<std::uint8_t> IconPixels(const toolkit::IconImage& icon, int width, int height);
// The icon enlarged by scale as the screen shows it in the default palette: 0xRRGGBB.
std::vector<std::uint32_t> IconRgb(const toolkit::IconImage& icon, int scale);

}  // namespace vdx::program
