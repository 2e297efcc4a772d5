/*
 * Fills rectangles and one-pixel lines a byte, or eight pixels, at a time. The public drawing
 * calls take their colour from the device and share one fill, which shifts and clips the
 * coordinates, then masks the partial bytes at each row's ends.
 */
#include "fast_draw.h"

#include <algorithm>
#include <utility>

#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

using platform::Device;
using platform::GraphicsDevice;

constexpr int kAllPlanes = 15;

// The pixels from x to the end of its byte, and from the start of its byte to x.
std::uint8_t LeftMask(int x) {
  return static_cast<std::uint8_t>(0xFF >> (x % 8));
}
// The cast drops the bits shifted past the byte: x = 12 gives 0xFF << 3, kept as 0xF8, pixels 8 to
// 12.
std::uint8_t RightMask(int x) {
  return static_cast<std::uint8_t>(0xFF << (7 - x % 8));
}

void WriteByte(DrawRegisters& registers, int offset, std::uint8_t mask) {
  registers.bit_mask = mask;
  Device().WritePlaneByte(offset, mask, registers.fixed_color, registers.function);
}

void FillRow(DrawRegisters& registers, int y, int x1, int x2) {
  const int row = y * GraphicsDevice::kPlaneBytesPerRow;
  const int first = x1 / 8;
  const int last = x2 / 8;
  // Within one byte both masks must apply at once: x 2 to 5 gives 0x3F & 0xFC = 0x3C.
  if (first == last) {
    WriteByte(registers, row + first, LeftMask(x1) & RightMask(x2));
    return;
  }
  WriteByte(registers, row + first, LeftMask(x1));
  for (int byte = first + 1; byte < last; ++byte) WriteByte(registers, row + byte, 0xFF);
  WriteByte(registers, row + last, RightMask(x2));
}

void FastFill(int x1, int y1, int x2, int y2, int color) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const platform::ClipView view = Device().CurrentClipView();
  // The viewport only shifts the coordinates; the limits are the screen's edges. A rectangle
  // wholly outside comes out reversed and is dropped below.
  x1 = std::max(x1 + view.x1, 0);
  x2 = std::min(x2 + view.x1, GraphicsDevice::kWidth - 1);
  y1 = std::max(y1 + view.y1, 0);
  y2 = std::min(y2 + view.y1, GraphicsDevice::kHeight - 1);
  if (x1 > x2 || y1 > y2) return;

  DrawRegisters& registers = State().draw.registers;
  registers.write_mode = 0;
  registers.plane_enable = kAllPlanes;
  registers.fixed_color = color;
  for (int y = y1; y <= y2; ++y) FillRow(registers, y, x1, x2);
  // The function and the last bit mask stay set until ResetDrawRegisters.
  registers.plane_enable = 0;
  registers.fixed_color = 0;
}

}  // namespace

void FastFillRect(int x1, int y1, int x2, int y2) {
  FastFill(x1, y1, x2, y2, Device().CurrentFill().colour);
}

void FastHLine(int x1, int y, int x2) {
  FastFill(x1, y, x2, y, Device().CurrentColor());
}

void FastVLine(int x, int y1, int y2) {
  FastFill(x, y1, x, y2, Device().CurrentColor());
}

void ResetDrawRegisters() {
  State().draw.registers = DrawRegisters{};
}

}  // namespace vdx::toolkit
