#include "palette_file.h"

#include <algorithm>
#include <system_error>

#include "platform/files.h"
#include "platform/graphics_device.h"
#include "toolkit_state.h"
#include "video_palette.h"

namespace vdx::toolkit {

namespace {

// RGB entry i starts at kRgbOffset + 6 * i: after 256 scheme bytes, entry 2 lies at 268 and entry
// 255 ends at 1791, the last byte.
constexpr std::size_t kRgbOffset = ColorSchemeTable::kSize;

void PutWord(PaletteFileBytes& bytes, std::size_t at, std::uint16_t word) {
  bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::uint16_t GetWord(const PaletteFileBytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The colours a damaged file would give: an element drawn in a colour the screen lacks, or
// a screen colour the video hardware cannot show. Unnamed elements and the entries above
// the screen's colours are carried along as they are.
bool Damaged(const PaletteFileBytes& bytes, const ColorSchemeTable& names) {
  constexpr std::size_t kMaxColour = platform::GraphicsDevice::kColors - 1;
  constexpr std::uint16_t kMaxLevel = 63;
  for (std::size_t n = 0; n < ColorSchemeTable::kSize; ++n) {
    if (!names.Name(static_cast<std::uint8_t>(n)).empty() && bytes[n] > kMaxColour) return true;
  }
  for (std::size_t word = 0; word < 3 * (kMaxColour + 1u); ++word) {
    if (GetWord(bytes, kRgbOffset + 2 * word) > kMaxLevel) return true;
  }
  return false;
}

}  // namespace

PaletteFileBytes EncodePaletteFile(const ColorSchemeTable& scheme, const RgbPalette& rgb) {
  PaletteFileBytes bytes{};
  const auto& colors = scheme.AllColors();
  std::copy(colors.begin(), colors.end(), bytes.begin());
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const std::size_t at = kRgbOffset + 6 * i;
    PutWord(bytes, at, rgb[i].red);
    PutWord(bytes, at + 2, rgb[i].green);
    PutWord(bytes, at + 4, rgb[i].blue);
  }
  return bytes;
}

void DecodePaletteFile(const PaletteFileBytes& bytes, ColorSchemeTable& scheme, RgbPalette& rgb) {
  ColorSchemeTable::Colors colors{};
  std::copy(bytes.begin(), bytes.begin() + kRgbOffset, colors.begin());
  scheme.SetAllColors(colors);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const std::size_t at = kRgbOffset + 6 * i;
    rgb[i] = {GetWord(bytes, at), GetWord(bytes, at + 2), GetWord(bytes, at + 4)};
  }
}

PaletteFileStatus ReadPaletteFile(const std::filesystem::path& path, ColorSchemeTable& scheme,
                                  RgbPalette& rgb) {
  PaletteFileBytes bytes{};
  const auto read = platform::ReadFileStart(path.string(), bytes.size());
  if (!read) {
    std::error_code error;
    return std::filesystem::exists(path, error) ? PaletteFileStatus::kReadError
                                                : PaletteFileStatus::kMissing;
  }
  if (read->size() < bytes.size()) return PaletteFileStatus::kTooShort;
  std::copy(read->begin(), read->end(), bytes.begin());
  if (Damaged(bytes, scheme)) return PaletteFileStatus::kDamaged;
  DecodePaletteFile(bytes, scheme, rgb);
  return PaletteFileStatus::kLoaded;
}

bool WritePaletteFile(const std::filesystem::path& path, const ColorSchemeTable& scheme,
                      const RgbPalette& rgb) {
  return platform::ReplaceFile(path.string(), EncodePaletteFile(scheme, rgb));
}

PaletteFileStatus LoadPaletteFile(const std::filesystem::path& path) {
  const PaletteFileStatus status = ReadPaletteFile(path, ColorScheme(), RgbTable());
  // The read fills only the tables in memory; this step passes the new colours on.
  if (status == PaletteFileStatus::kLoaded) ApplyRgbTable();
  return status;
}

bool SavePaletteFile(const std::filesystem::path& path) {
  return WritePaletteFile(path, ColorScheme(), RgbTable());
}

}  // namespace vdx::toolkit
