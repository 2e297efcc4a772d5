/*
 * Loads two kinds of font files into tables of 256 glyphs. A bitmap font is decompressed, checked
 * against its header and copied out row by row. A stroked font is parsed record by record into pen
 * paths; the heights of its capitals and small letters are then measured, and those measures place
 * the letters composed afterwards. Parsing therefore runs in a fixed order: glyphs, measures,
 * blanks, composed letters. Failures come back as an empty optional with a message in error.
 * FindFontFile only locates a file and opens nothing.
 */
#include "platform/fonts.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vdx::platform {

namespace {

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::size_t kPsf1Header = 4;

// gzread hands through a file that is not gzip-compressed unchanged, which is why plain fonts load
// by the same path.
bool ReadGzip(const std::string& path, std::vector<std::uint8_t>& out) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::uint8_t buffer[4096];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) {
    out.insert(out.end(), buffer, buffer + got);
  }
  // gzread gives 0 at the end of the data and a negative number on an error, so the loop's last
  // result tells the two apart.
  const bool ok = got == 0;
  gzclose(file);
  return ok;
}

}  // namespace

std::optional<BitmapFont> BitmapFont::Load(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!ReadGzip(path, data)) {
    error = "cannot read font file " + path;
    return std::nullopt;
  }
  // The size test comes first because the later ones index the header. The whole font takes 4 +
  // 256 * 8 = 2052 bytes; whatever follows the first 256 glyphs is ignored.
  if (data.size() < kPsf1Header || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1 ||
      data[3] != kCellSize || data.size() < kPsf1Header + 256 * kCellSize) {
    error = "not an 8 x 8 PSF font: " + path;
    return std::nullopt;
  }
  BitmapFont font;
  for (int c = 0; c < 256; ++c) {
    for (int row = 0; row < kCellSize; ++row) {
      font.glyphs_[c][row] = data[kPsf1Header + c * kCellSize + row];
    }
  }
  return font;
}

namespace {

constexpr int kFirstJhfCharacter = 32;
constexpr int kJhfCharacters = 95;

// Hershey coordinates are letters, 'R' being zero.
double JhfCoordinate(char c) {
  return static_cast<double>(c - 'R');
}

// Reads one glyph record starting at pos; false when the text ends or is malformed.
bool ParseJhfGlyph(std::string_view text, std::size_t& pos, StrokeGlyph& glyph) {
  while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) ++pos;
  // A record opens with eight characters: five that are skipped and three that hold the pair
  // count, padded with blanks. " 17" gives 17.
  if (pos + 8 > text.size()) return false;
  int count = 0;
  for (std::size_t i = pos + 5; i < pos + 8; ++i) {
    if (text[i] == ' ') continue;
    if (text[i] < '0' || text[i] > '9') return false;
    count = count * 10 + (text[i] - '0');
  }
  pos += 8;
  std::string pairs;
  // Long records are wrapped over several lines, so line breaks are dropped and only real
  // characters count towards the 2 * count needed.
  while (pairs.size() < static_cast<std::size_t>(count) * 2 && pos < text.size()) {
    if (text[pos] != '\n' && text[pos] != '\r') pairs.push_back(text[pos]);
    ++pos;
  }
  // The count includes the leading pair of side bearings, so 1 is a valid glyph without strokes,
  // such as a blank, and 0 is malformed.
  if (count < 1 || pairs.size() < static_cast<std::size_t>(count) * 2) return false;
  const double left = JhfCoordinate(pairs[0]);
  const double right = JhfCoordinate(pairs[1]);
  // The bearings "JZ" give -8 and 8, an advance of 16. Subtracting left from each x below puts the
  // glyph's left edge at 0.
  glyph.advance = right - left;
  glyph.paths.clear();
  std::vector<StrokePoint> path;
  for (std::size_t i = 2; i + 1 < pairs.size(); i += 2) {
    // A blank followed by 'R' lifts the pen: the current path ends and the next pair starts a new
    // one.
    if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
      if (!path.empty()) glyph.paths.push_back(std::move(path));
      path.clear();
      continue;
    }
    path.push_back({JhfCoordinate(pairs[i]) - left, JhfCoordinate(pairs[i + 1])});
  }
  if (!path.empty()) glyph.paths.push_back(std::move(path));
  return true;
}

struct Bounds {
  // The limits start inverted, so the first point sets all four and a glyph without points stays
  // recognisable as empty.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  bool Empty() const { return minX > maxX; }
};

Bounds GlyphBounds(const StrokeGlyph& glyph) {
  Bounds b;
  for (const auto& path : glyph.paths) {
    for (const auto& p : path) {
      b.minX = std::min(b.minX, p.x);
      b.maxX = std::max(b.maxX, p.x);
      b.minY = std::min(b.minY, p.y);
      b.maxY = std::max(b.maxY, p.y);
    }
  }
  return b;
}

// A dot as a small closed square, so it shows at every size.
std::vector<StrokePoint> Dot(double x, double y) {
  // The first corner is repeated at the end because a path is drawn open; without it one side
  // would be missing.
  return {{x - 0.75, y - 0.75},
          {x + 0.75, y - 0.75},
          {x + 0.75, y + 0.75},
          {x - 0.75, y + 0.75},
          {x - 0.75, y - 0.75}};
}

}  // namespace

std::optional<StrokeFont> StrokeFont::Parse(std::string_view text, std::string& error) {
  StrokeFont font;
  std::size_t pos = 0;
  for (int i = 0; i < kJhfCharacters; ++i) {
    StrokeGlyph glyph;
    if (!ParseJhfGlyph(text, pos, glyph)) {
      error = "malformed stroked font: glyph " + std::to_string(i + kFirstJhfCharacter);
      return std::nullopt;
    }
    // Some glyphs (a "J") carry a zero advance: take it from the strokes.
    const Bounds b = GlyphBounds(glyph);
    // Strokes are moved to start at 2 and get 2 units of room on the right. Strokes from -3 to 5
    // move to 2..10 and the advance becomes 12.
    if (glyph.advance <= 0 && !b.Empty()) {
      for (auto& path : glyph.paths) {
        for (auto& p : path) p.x -= b.minX - 2;
      }
      glyph.advance = b.maxX - b.minX + 4;
    }
    font.glyphs_[kFirstJhfCharacter + i] = std::move(glyph);
  }
  const Bounds capital = GlyphBounds(font.glyphs_['H']);
  const Bounds small = GlyphBounds(font.glyphs_['x']);
  // An 'H' without height leaves the default measures in place, which keeps capTop_ above
  // baseline_ and CapHeight positive.
  if (!capital.Empty() && capital.minY < capital.maxY) {
    font.capTop_ = capital.minY;
    font.baseline_ = capital.maxY;
  }
  if (!small.Empty()) font.xHeightTop_ = small.minY;
  // The blanks must be set before the composed letters, which overwrite some of the same slots.
  const double blank = font.glyphs_[' '].advance;
  for (int c = 127; c < 256; ++c) font.glyphs_[c].advance = blank;
  for (int c = 0; c < kFirstJhfCharacter; ++c) font.glyphs_[c].advance = blank;
  font.ComposeUmlaut(132, 'a');
  font.ComposeUmlaut(148, 'o');
  font.ComposeUmlaut(129, 'u');
  font.ComposeUmlaut(142, 'A');
  font.ComposeUmlaut(153, 'O');
  font.ComposeUmlaut(154, 'U');
  font.ComposeSharpS();
  return font;
}

// Copies the base letter and adds two dots above its middle. With capTop_ -12 and baseline_ 9 the
// cap height is 21, so the dots of a capital sit at y -15, 3 units to either side of the centre.
void StrokeFont::ComposeUmlaut(std::uint8_t target, char base) {
  StrokeGlyph glyph = glyphs_[static_cast<std::uint8_t>(base)];
  const Bounds b = GlyphBounds(glyph);
  const bool capital = base >= 'A' && base <= 'Z';
  const double top = capital ? capTop_ : xHeightTop_;
  const double gap = CapHeight() / 7;
  const double centre = b.Empty() ? glyph.advance / 2 : (b.minX + b.maxX) / 2;
  const double spread = CapHeight() / 7;
  glyph.paths.push_back(Dot(centre - spread, top - gap));
  glyph.paths.push_back(Dot(centre + spread, top - gap));
  glyphs_[target] = std::move(glyph);
}

void StrokeFont::ComposeSharpS() {
  // One pen path in the proportions of the font: a stem rising to the ascender height,
  // an upper bowl and a lower, wider bowl ending on the baseline.
  const double h = CapHeight();
  const double top = capTop_;
  const double base = baseline_;
  const double w = h * 0.55;
  const double x0 = h * 0.2;
  // Maps fractions of the letter's box to font units: fy 0 is the cap height and fy 1 the
  // baseline.
  auto at = [&](double fx, double fy) { return StrokePoint{x0 + fx * w, top + fy * h}; };
  StrokeGlyph glyph;
  glyph.paths.push_back({StrokePoint{x0, base}, at(0, 0.25), at(0.1, 0.08), at(0.35, 0),
                         at(0.65, 0), at(0.85, 0.1), at(0.85, 0.25), at(0.65, 0.4), at(0.4, 0.45),
                         at(0.75, 0.5), at(0.95, 0.62), at(1.0, 0.75), at(0.9, 0.92), at(0.65, 1.0),
                         at(0.35, 1.0)});
  glyph.advance = x0 * 2 + w + h * 0.05;
  glyphs_[225] = std::move(glyph);
}

std::optional<StrokeFont> StrokeFont::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read font file " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Parse knows nothing of the file, so the path is added to its message here.
  auto font = Parse(text.str(), error);
  if (!font) error += " in " + path;
  return font;
}

std::string FindFontFile(std::string_view driverPath, const std::string& name,
                         const std::string& systemFolder) {
  namespace fs = std::filesystem;
  // With an error code, a folder that cannot be examined counts as not holding the file instead of
  // throwing.
  std::error_code ec;
  // An empty driver path means the working directory.
  const fs::path candidate = fs::path(driverPath.empty() ? "." : driverPath) / name;
  if (fs::is_regular_file(candidate, ec)) return candidate.string();
  const fs::path system = fs::path(systemFolder) / name;
  if (fs::is_regular_file(system, ec)) return system.string();
  return {};
}

}  // namespace vdx::platform
