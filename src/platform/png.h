#pragma once

#include <string>

namespace vdx::platform {

class GraphicsDevice;

// A page as a 4-bit palette PNG: each pixel keeps its colour index, the palette holds the
// colours as the user sees them (palette registers and DAC). Saved as ReplaceFile saves.
bool WritePagePng(const GraphicsDevice& device, int page, const std::string& file);

}  // namespace vdx::platform
