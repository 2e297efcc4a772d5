#pragma once

#include <cstdint>
#include <span>

namespace vdx::platform {

class GraphicsDevice;

// Page 0 as shown: each pixel through its palette register and the DAC to 0xRRGGBB,
// enlarged by an integer scale with nearest neighbour into out, which holds
// (640 * scale) * (480 * scale) pixels row by row. False when out is too small.
bool RenderFrame(const GraphicsDevice& device, int scale, std::span<std::uint32_t> out);

}  // namespace vdx::platform
