#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vdx::platform {

// The 8 x 8 PC font. Invariant: 256 glyphs of 8 row bytes, leftmost pixel in bit 7.
class BitmapFont {
 public:
  static constexpr int kCellSize = 8;
  // A PSF1 file, gzip-compressed or plain. nullopt with error when unreadable.
  static std::optional<BitmapFont> Load(const std::string& path, std::string& error);
  std::uint8_t Row(std::uint8_t character, int row) const { return glyphs_[character][row]; }
  // Shows character with the glyph that other holds at source.
  void TakeGlyph(std::uint8_t character, const BitmapFont& other, std::uint8_t source) {
    glyphs_[character] = other.glyphs_[source];
  }

 private:
  std::array<std::array<std::uint8_t, kCellSize>, 256> glyphs_{};
};

struct StrokePoint {
  double x, y;
};

// One glyph: pen paths in font units, x counted from the glyph's left edge, y downward.
struct StrokeGlyph {
  double advance = 0;
  std::vector<std::vector<StrokePoint>> paths;
};

// A stroked font read from a Hershey JHF file (glyphs for ASCII 32..126) with the German
// letters composed on top. Invariants: every code page 437 byte has a glyph (characters
// the font lacks draw nothing and advance like a blank); capTop < baseline.
class StrokeFont {
 public:
  static std::optional<StrokeFont> Load(const std::string& path, std::string& error);
  static std::optional<StrokeFont> Parse(std::string_view text, std::string& error);
  const StrokeGlyph& Glyph(std::uint8_t character) const { return glyphs_[character]; }
  double CapTop() const { return capTop_; }
  double Baseline() const { return baseline_; }
  double CapHeight() const { return baseline_ - capTop_; }

 private:
  void ComposeUmlaut(std::uint8_t target, char base);
  void ComposeSharpS();
  std::array<StrokeGlyph, 256> glyphs_{};
  double capTop_ = -12, baseline_ = 9, xHeightTop_ = -5;
};

// Where a font file is found: driverPath first, then the system folder. Empty when neither
// holds it.
std::string FindFontFile(std::string_view driverPath, const std::string& name,
                         const std::string& systemFolder);

}  // namespace vdx::platform
