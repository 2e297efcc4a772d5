#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vdx::platform {

class GraphicsDevice;

// A page as the user sees it, through palette registers and DAC, as an 8-bit RGB PNG.
bool WritePagePng(const GraphicsDevice& device, int page, const std::string& file);
// width x height pixels as 0xRRGGBB, row by row, as an 8-bit RGB PNG.
bool WriteRgbPng(const std::string& file, int width, int height,
                 std::span<const std::uint32_t> pixels);

}  // namespace vdx::platform
