#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vdx::platform {

class GraphicsDevice;

// A page as a 4-bit palette PNG: each pixel keeps its colour index, the palette holds the
// colours as the user sees them (palette registers and DAC). Saved as ReplaceFile saves.
bool WritePagePng(const GraphicsDevice& device, int page, const std::string& file);
// width x height colour numbers (row by row, an even width) in the device's colours, as a
// PNG like the pages'.
bool WritePixelsPng(const GraphicsDevice& device, int width, int height,
                    std::span<const std::uint8_t> pixels, const std::string& file);

}  // namespace vdx::platform
