#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vdx::toolkit {

inline constexpr std::string_view kIconSignature = "meridosta icon v1.0 miv13232";

// W and H of an icon file: the largest column and row number.
struct IconSize {
  int w = 0;
  int h = 0;
  bool operator==(const IconSize&) const = default;
};

// A decoded icon. Invariants: pixels holds (w + 1) * (h + 1) colour numbers 0..15, row by
// row from the top; 0 <= w, h <= 255.
struct IconImage {
  IconSize size;
  std::vector<std::uint8_t> pixels;

  int Width() const { return size.w + 1; }
  int Height() const { return size.h + 1; }
  std::uint8_t At(int column, int row) const {
    return pixels[static_cast<std::size_t>(row * Width() + column)];
  }
};

// The most an icon file can use: the signature line, W, H and 256 x 256 pixels.
inline constexpr std::size_t kMaxIconFileBytes = kIconSignature.size() + 2 + 2 + 256 * 128;

// Reads the file as the text reader does: the first line must be the signature; W, H and
// the pixel bytes follow, and from the first byte 26 on every byte reads as 26. Nothing
// when the signature is missing or the file is shorter than its W and H ask for.
std::optional<IconImage> DecodeIcon(std::span<const std::uint8_t> file);

// At most kMaxIconFileBytes are read; nothing when the file cannot be opened or decoded.
std::optional<IconImage> ReadIconFile(const std::filesystem::path& path);

// The file form DecodeIcon reads back to the same image; nothing when the image has an odd
// width or would need a byte 26 (which the reader takes for the end of the text: W or H of
// 26, or a pixel 10 followed by a pixel 1 in one byte).
std::optional<std::vector<std::uint8_t>> EncodeIcon(const IconImage& image);

}  // namespace vdx::toolkit
