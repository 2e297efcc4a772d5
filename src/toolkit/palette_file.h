#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "colour_scheme.h"

namespace vdx::toolkit {

// "palette.dat": the 256 scheme bytes, then the 256 RGB entries as three little-endian
// 16-bit words each.
inline constexpr std::size_t kPaletteFileSize = 1792;
inline constexpr char kPaletteFileName[] = "palette.dat";
using PaletteFileBytes = std::array<std::uint8_t, kPaletteFileSize>;

enum class PaletteFileStatus {
  kLoaded,
  kMissing,    // no file: the current colours stay, as on a first start
  kTooShort,   // fewer than kPaletteFileSize bytes: the current colours stay
  kReadError,  // opened but not readable: the current colours stay
  kDamaged,    // a named element's colour above 15 or a screen colour's level above 63
};

PaletteFileBytes EncodePaletteFile(const ColorSchemeTable& scheme, const RgbPalette& rgb);
// Replaces the colours of the scheme (its names stay) and the whole RGB table.
void DecodePaletteFile(const PaletteFileBytes& bytes, ColorSchemeTable& scheme, RgbPalette& rgb);

// Changes scheme and rgb only when the status is kLoaded; the file itself is never changed.
PaletteFileStatus ReadPaletteFile(const std::filesystem::path& path, ColorSchemeTable& scheme,
                                  RgbPalette& rgb);
// Writes through a temporary file, so a failed write leaves the previous file intact.
bool WritePaletteFile(const std::filesystem::path& path, const ColorSchemeTable& scheme,
                      const RgbPalette& rgb);

// "palette.dat" into ColorScheme and RgbTable, shown on the device when loaded; on any
// other status nothing changes and the caller may tell the user.
PaletteFileStatus LoadPaletteFile(const std::filesystem::path& path = kPaletteFileName);
// ColorScheme and RgbTable into "palette.dat".
bool SavePaletteFile(const std::filesystem::path& path = kPaletteFileName);

}  // namespace vdx::toolkit
