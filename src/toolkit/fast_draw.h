#pragma once

#include <cstdint>

#include "platform/graphics_device.h"

namespace vdx::toolkit {

// The display hardware's drawing registers as the fast fills program them. The device's
// plane writes take mask, colour and function with every byte, so these only carry the
// settings between the calls.
struct DrawRegisters {
  std::uint8_t bit_mask = 255;
  int write_mode = 0;
  platform::PlaneFunction function = platform::PlaneFunction::Replace;
  int fixed_color = 0;
  int plane_enable = 0;
  bool operator==(const DrawRegisters&) const = default;
};

// Fills written straight into the display planes of the draw page. Coordinates are
// relative to the viewport's corner, in either order, and clipped to the screen only,
// not to the viewport.
void FastFillRect(int x1, int y1, int x2, int y2);  // in the current fill colour
void FastHLine(int x1, int y, int x2);              // in the current drawing colour
void FastVLine(int x, int y1, int y2);              // in the current drawing colour

// Bit mask 255, write mode 0, replace, fixed colour 0, plane enable 0.
void ResetDrawRegisters();

}  // namespace vdx::toolkit
