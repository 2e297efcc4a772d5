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

std::uint8_t Eight(std::uint8_t six) {
  return static_cast<std::uint8_t>((six * 255 + 31) / 63);
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// The 16 colours as the user sees them now, through palette registers and DAC.
std::vector<png_color> ShownPalette(const GraphicsDevice& device) {
  std::vector<png_color> palette;
  for (int c = 0; c < GraphicsDevice::kColors; ++c) {
    const Rgb6 rgb = device.ShownColor(c);
    palette.push_back({Eight(rgb.r), Eight(rgb.g), Eight(rgb.b)});
  }
  return palette;
}

// Two pixels a byte, the left one in the high half.
std::vector<std::uint8_t> PackedRows(std::span<const std::uint8_t> pixels) {
  std::vector<std::uint8_t> rows(pixels.size() / 2);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i] = static_cast<std::uint8_t>((pixels[2 * i] & 0x0F) << 4 | (pixels[2 * i + 1] & 0x0F));
  }
  return rows;
}

// The PNG's bytes; nullopt when libpng fails.
std::optional<std::vector<std::uint8_t>> EncodePage(const GraphicsDevice& device, int page) {
  constexpr int kW = GraphicsDevice::kWidth, kH = GraphicsDevice::kHeight;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  // Made before setjmp, so nothing changes between the jump's save and its return.
  const std::vector<png_color> palette = ShownPalette(device);
  std::vector<std::uint8_t> rows = PackedRows(device.PagePixels(page));
  std::vector<std::uint8_t> out;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, kW, kH, kBitsPerPixel, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  for (int y = 0; y < kH; ++y)
    png_write_row(png, rows.data() + static_cast<std::size_t>(y) * kW / 2);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

bool WritePagePng(const GraphicsDevice& device, int page, const std::string& file) {
  const auto bytes = EncodePage(device, page);
  return bytes && ReplaceFile(file, *bytes);
}

bool WriteRgbPng(const std::string& file, int width, int height,
                 std::span<const std::uint32_t> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height)
    return false;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(out);
    return false;
  }
  // Set before setjmp, so nothing changes between the jump's save and its return.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = pixels[static_cast<std::size_t>(y) * width + x];
      row[x * 3] = static_cast<std::uint8_t>(c >> 16);
      row[x * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

}  // namespace vdx::platform
