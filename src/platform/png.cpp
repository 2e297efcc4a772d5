/*
 * Encodes colour numbers as a palette PNG in memory with libpng, then hands the finished bytes to
 * ReplaceFile. Both public functions go through Encode, which packs the pixels, writes header,
 * palette and rows through a callback that grows a vector, and returns nullopt when libpng reports
 * an error. ReplaceFile is reached only after encoding has succeeded, so a libpng failure leaves
 * the target file alone.
 */
#include "platform/png.h"

#include <png.h>

#include <optional>
#include <span>
#include <vector>

#include "platform/files.h"
#include "platform/graphics_device.h"

namespace vdx::platform {

namespace {

constexpr int kBitsPerPixel = 4;
static_assert(GraphicsDevice::kWidth % 2 == 0, "rows of whole bytes");

// libpng's write callback: the I/O pointer is the output vector that Encode passed to
// png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but passing null instead would select libpng's default flush, which
// takes the I/O pointer for a FILE.
void NoFlush(png_structp) {}

// The 16 colours as the user sees them now, through palette registers and DAC.
std::vector<png_color> ShownPalette(const GraphicsDevice& device) {
  std::vector<png_color> palette;
  for (int c = 0; c < GraphicsDevice::kColors; ++c) {
    const Rgb6 rgb = device.ShownColor(c);
    palette.push_back({EightBitLevel(rgb.r), EightBitLevel(rgb.g), EightBitLevel(rgb.b)});
  }
  return palette;
}

// Two pixels a byte, the left one in the high half.
std::vector<std::uint8_t> PackedRows(std::span<const std::uint8_t> pixels) {
  std::vector<std::uint8_t> rows(pixels.size() / 2);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Pixels 3 and 12 become 0x3C; the masks keep a value above 15 from spilling into its
    // neighbour.
    rows[i] = static_cast<std::uint8_t>((pixels[2 * i] & 0x0F) << 4 | (pixels[2 * i + 1] & 0x0F));
  }
  return rows;
}

// The PNG's bytes; nullopt when libpng fails. pixels: width x height colour numbers.
std::optional<std::vector<std::uint8_t>> Encode(int width, int height,
                                                std::span<const std::uint8_t> pixels,
                                                const std::vector<png_color>& palette) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null info stands for either failed creation, because info is only created when png exists.
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  // Made before setjmp, so nothing changes between the jump's save and its return.
  std::vector<std::uint8_t> rows = PackedRows(pixels);
  std::vector<std::uint8_t> out;
  // No error handler was given, so libpng reports an error by jumping back here with a non-zero
  // result; both structs are freed on this path too.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               kBitsPerPixel, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // The width is even, so row y starts exactly at byte y * width / 2.
  for (int y = 0; y < height; ++y)
    png_write_row(png, rows.data() + static_cast<std::size_t>(y) * width / 2);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

bool WritePagePng(const GraphicsDevice& device, int page, const std::string& file) {
  const auto bytes = Encode(GraphicsDevice::kWidth, GraphicsDevice::kHeight,
                            device.PagePixels(page), ShownPalette(device));
  return bytes && ReplaceFile(file, *bytes);
}

bool WritePixelsPng(const GraphicsDevice& device, int width, int height,
                    std::span<const std::uint8_t> pixels, const std::string& file) {
  // Checks what Encode takes for granted: an 8 x 2 picture needs exactly 16 pixels. Widening
  // before the multiplication keeps large sizes from overflowing int.
  if (width <= 0 || width % 2 != 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return false;
  const auto bytes = Encode(width, height, pixels, ShownPalette(device));
  return bytes && ReplaceFile(file, *bytes);
}

}  // namespace vdx::platform
