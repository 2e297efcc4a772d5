#pragma once

#include <string>

namespace vdx::platform {

class GraphicsDevice;

// A page as the user sees it, through palette registers and DAC, as an 8-bit RGB PNG.
bool WritePagePng(const GraphicsDevice& device, int page, const std::string& file);

}  // namespace vdx::platform
