#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/graphics_device.h"

namespace vdx::platform {

namespace {

std::uint8_t Eight(std::uint8_t six) {
  return static_cast<std::uint8_t>((six * 255 + 31) / 63);
}

}  // namespace

bool WritePagePng(const GraphicsDevice& device, int page, const std::string& file) {
  constexpr int kW = GraphicsDevice::kWidth, kH = GraphicsDevice::kHeight;
  const auto pixels = device.PagePixels(page);
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(kW) * kH);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const Rgb6 c = device.ShownColor(pixels[i]);
    rgb[i] = static_cast<std::uint32_t>(Eight(c.r)) << 16 |
             static_cast<std::uint32_t>(Eight(c.g)) << 8 | Eight(c.b);
  }
  return WriteRgbPng(file, kW, kH, rgb);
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
