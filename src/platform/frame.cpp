/*
 * Turns page 0 into 24-bit pixels by resolving the 16 colours once into a table and then looking
 * up each pixel, so palette changes show without redrawing the page.
 */
#include "platform/frame.h"

#include <algorithm>

#include "platform/graphics_device.h"

namespace vdx::platform {

bool RenderFrame(const GraphicsDevice& device, int scale, std::span<std::uint32_t> out) {
  constexpr int kW = GraphicsDevice::kWidth, kH = GraphicsDevice::kHeight;
  // The size is computed as size_t from the first factor on, so a large scale does not overflow an
  // int.
  if (scale < 1 || out.size() < static_cast<std::size_t>(kW) * scale * kH * scale) return false;
  std::uint32_t lookup[GraphicsDevice::kColors];
  for (int c = 0; c < GraphicsDevice::kColors; ++c) {
    lookup[c] = Rgb24(device.ShownColor(c));
  }
  const auto pixels = device.PagePixels(0);
  const std::size_t outWidth = static_cast<std::size_t>(kW) * scale;
  for (int y = 0; y < kH; ++y) {
    std::uint32_t* line = out.data() + static_cast<std::size_t>(y) * scale * outWidth;
    const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(y) * kW;
    if (scale == 1) {
      for (int x = 0; x < kW; ++x) line[x] = lookup[source[x] & 15];
    } else {
      for (int x = 0; x < kW; ++x) {
        std::fill_n(line + static_cast<std::size_t>(x) * scale, scale, lookup[source[x] & 15]);
      }
    }
    // Only the first line of each enlarged row is computed; the remaining scale - 1 lines are
    // copies of it.
    for (int copy = 1; copy < scale; ++copy) {
      std::copy_n(line, outWidth, line + copy * outWidth);
    }
  }
  return true;
}

}  // namespace vdx::platform
