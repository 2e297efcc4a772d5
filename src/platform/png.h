#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vdx::platform {

class GraphicsDevice;

// A page as a 4-bit palette PNG: each pixel keeps its colour index, the palette holds the
// colours as the user sees them (palette registers and DAC). Saved as ReplaceFile saves.
bool WritePagePng(const GraphicsDevice& device, int page, const std::string& file);
// width x height pixels as 0xRRGGBB, row by row, as an 8-bit RGB PNG.
bool WriteRgbPng(const std::string& file, int width, int height,
                 std::span<const std::uint32_t> pixels);

}  // namespace vdx::platform
