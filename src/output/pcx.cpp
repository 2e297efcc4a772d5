/*
 * Builds a run-length encoded picture from the four video planes in memory and hands it to the
 * file layer in one piece. WritePcx cuts the rectangle first, because the header and the rows take
 * the coordinates as they come; then each row is read plane by plane and packed.
 */
#include "output/pcx.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/graphics_device.h"

namespace vdx::output {

namespace {

using platform::Device;
using platform::GraphicsDevice;

constexpr int kPlanes = 4;

// Stores the low byte first: 639 becomes 127, 2.
void PutWord(std::array<std::uint8_t, kPcxHeaderBytes>& header, std::size_t at, int value) {
  header[at] = static_cast<std::uint8_t>(value & 0xFF);
  header[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Counts the bytes touched, both ends included: x from 5 to 17 touches bytes 0 to 2, so the result
// is 3.
int BytesPerPlaneRow(int x1, int x2) {
  return x2 / 8 - x1 / 8 + 1;
}

// The plane bytes of one screen row, encoded plane after plane.
void AppendRow(int y, int x1, int x2, std::vector<std::uint8_t>& out) {
  const int first = y * GraphicsDevice::kPlaneBytesPerRow + x1 / 8;
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(BytesPerPlaneRow(x1, x2)));
  for (int k = 0; k < kPlanes; ++k) {
    for (std::size_t i = 0; i < plane.size(); ++i) {
      plane[i] = Device().ReadPlaneByte(k, first + static_cast<int>(i));
    }
    // Packing each plane separately keeps a run from crossing the end of a plane or row.
    AppendRunLength(plane, out);
  }
}

}  // namespace

void AppendRunLength(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t value = bytes[i];
    int count = 1;
    ++i;
    while (i < bytes.size() && count < kPcxLongestRun && bytes[i] == value) {
      ++count;
      ++i;
    }
    // A lone byte from 192 up would be read as a count, so it gets a count of 1: 200 becomes 193,
    // 200. Seventy bytes of value 5 become 255, 5, 199, 5.
    if (count > 1 || value >= 192) out.push_back(static_cast<std::uint8_t>(192 + count));
    out.push_back(value);
  }
}

std::array<std::uint8_t, kPcxHeaderBytes> PcxHeader(int x1, int y1, int x2, int y2) {
  std::array<std::uint8_t, kPcxHeaderBytes> header{};
  header[0] = 10;  // manufacturer
  header[1] = 2;   // version with palette
  header[2] = 1;   // run-length encoded
  header[3] = 1;   // bits per pixel and plane
  // Readers place the first pixel of a row at x min, and the rows start on a plane byte.
  PutWord(header, 4, x1 - x1 % 8);
  PutWord(header, 6, y1);
  PutWord(header, 8, x2);
  PutWord(header, 10, y2);
  PutWord(header, 12, 75);
  PutWord(header, 14, 75);
  for (int i = 0; i < GraphicsDevice::kColors; ++i) {
    // A colour reaches its shade in two steps: the palette register names the DAC entry, which
    // holds the levels.
    const platform::Rgb6 rgb = Device().DacEntry(Device().PaletteRegister(i));
    const std::size_t at = 16 + 3 * static_cast<std::size_t>(i);
    // Scales six-bit levels to the byte range, so 63 becomes 252.
    header[at] = static_cast<std::uint8_t>(rgb.r * 4);
    header[at + 1] = static_cast<std::uint8_t>(rgb.g * 4);
    header[at + 2] = static_cast<std::uint8_t>(rgb.b * 4);
  }
  header[65] = kPlanes;
  PutWord(header, 66, BytesPerPlaneRow(x1, x2));
  PutWord(header, 68, 1);  // colour palette
  return header;
}

bool WritePcx(const std::string& fileName, int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, GraphicsDevice::kWidth - 1);
  y2 = std::min(y2, GraphicsDevice::kHeight - 1);
  // Nothing is left after the cut, or the corners were given in reverse order.
  if (x1 > x2 || y1 > y2) return false;
  const auto header = PcxHeader(x1, y1, x2, y2);
  std::vector<std::uint8_t> data(header.begin(), header.end());
  for (int y = y1; y <= y2; ++y) AppendRow(y, x1, x2, data);
  return platform::ReplaceFile(fileName, data);
}

}  // namespace vdx::output
