/*
 * Draws lines, shapes, fills, text and saved blocks into in-memory pages that hold one colour
 * index per byte. Most drawing calls add the viewport's corner to their coordinates, clip to the
 * area ClipRect gives and then write to the page chosen by SetDrawPage; the plane-byte calls
 * address that page directly. Colours become RGB only on reading, through a palette register and
 * then a DAC entry, so palette changes leave the pixels alone. Writes to page 0 and palette
 * changes raise a generation counter through Touch. Text needs a successful OpenDevice, which
 * loads the fonts; everything else works from construction on.
 */
#include "platform/graphics_device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/fonts.h"

namespace vdx::platform {

namespace {

constexpr int kW = GraphicsDevice::kWidth;
constexpr int kH = GraphicsDevice::kHeight;

// Colour i starts out showing DAC entry kEgaRegisters[i]. Colour 6 uses entry 20, which EgaColor
// turns into red 42, green 21, blue 0, a brown instead of a dark yellow.
constexpr std::uint8_t kEgaRegisters[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                            56, 57, 58, 59, 60, 61, 62, 63};

// The EGA 64-colour set: bits 0..2 blue, green, red at 2/3; bits 3..5 the same at 1/3.
Rgb6 EgaColor(int entry) {
  auto component = [entry](int high, int low) {
    // The two weights add up to at most 63, the top of the 6-bit range. Entry 56 has just the
    // three low-weight bits set and gives 21, 21, 21, a dark grey.
    return static_cast<std::uint8_t>(((entry >> high) & 1) * 42 + ((entry >> low) & 1) * 21);
  };
  return Rgb6{component(2, 5), component(1, 4), component(0, 3)};
}

// The classic 8 x 8 fill patterns 2..11; a set bit takes the fill colour, a clear one 0.
constexpr std::uint8_t kPatterns[10][8] = {
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
};

// Stroked text sizes 1..10 scale by these factors of size 4.
constexpr double kStrokeFactors[10] = {0.6,     2.0 / 3, 0.75, 1.0, 4.0 / 3,
                                       5.0 / 3, 2.0,     2.5,  3.0, 4.0};
// Font units to pixels at size 4, chosen so the longest texts fit where they are placed.
constexpr double kTriplexBase = 1.0;
// Also the base for whatever font is not triplex, since StrokeScale tests for font 1 alone.
constexpr double kSansSerifBase = 0.75;

// Code page 865 differs from 437 only at three places; code page 850 has those glyphs.
const char* const kBitmapFontFile = "cp865-8x8.psf.gz";
const char* const kBitmapPatchFile = "cp850-8x8.psf.gz";
// Character is the code overwritten in the main bitmap font, source the code whose glyph is taken
// from the patch font.
struct GlyphPatch {
  std::uint8_t character, source;
};
// Cent, yen, right guillemets.
constexpr GlyphPatch kBitmapPatches[] = {{155, 189}, {157, 190}, {175, 175}};
const char* const kTriplexFile = "rowmant.jhf";
const char* const kSansSerifFile = "futural.jhf";
const char* const kConsoleFonts = "/usr/share/consolefonts";
const char* const kHersheyFonts = "/usr/share/hershey-fonts";

// Both corners are inclusive, so a single pixel has x1 == x2 and y1 == y2, and widths need a + 1.
struct Rect {
  int x1, y1, x2, y2;
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Rectangles that don't overlap give crossed corners, for which Empty is true and Contains is
// false everywhere.
Rect Intersect(Rect a, Rect b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// The result lies within the screen whatever corners the viewport has, and the pixel writers rely
// on this for their page index. A viewport with crossed corners yields an empty area, so nothing
// is drawn.
Rect ClipRect(const ClipView& view) {
  const Rect screen{0, 0, kW - 1, kH - 1};
  return view.clip ? Intersect(screen, {view.x1, view.y1, view.x2, view.y2}) : screen;
}

// Coordinates beyond this lie far off the screen whatever is drawn there; and no radius
// exceeds the 16-bit range the program's coordinates have.
constexpr long long kFar = 1 << 20;
constexpr int kMaxRadius = 32767;

int Far(long long v) {
  return static_cast<int>(std::clamp(v, -kFar, kFar));
}

// Widening before abs keeps the most negative int from overflowing. Callers drop such centres and
// anchors, so adding a radius of up to kMaxRadius still fits an int.
bool FarAway(int x, int y) {
  return std::abs(static_cast<long long>(x)) >= kFar || std::abs(static_cast<long long>(y)) >= kFar;
}

void Order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

// fmod keeps the sign of its argument, so -90 first stays -90 and then becomes 270.
double NormalisedDegrees(double degrees) {
  double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

// The part first..last of count places starting at start that lies within low..high
// (first > last when none does).
struct Span {
  int first, last;
};
// Ten places starting at -5 against 0..639 give 5..9. Starting at -20 they give 10..9 and starting
// at 700 they give 0..-1, both empty. The clamps also bring the 64-bit differences back into int
// range.
Span VisibleSpan(long long start, int count, int low, int high) {
  return {static_cast<int>(std::clamp<long long>(low - start, 0, count)),
          static_cast<int>(std::clamp<long long>(high - start, -1, count - 1))};
}

// Bit `plane` of each of eight pixel bytes (the first in the lowest byte), the first pixel
// in bit 7. The multiplier moves byte i's bit to bit 63 - i; no two partial products share
// a bit, so nothing carries.
std::uint8_t PlaneByte(std::uint64_t eight, int plane) {
  constexpr std::uint64_t kLowBits = 0x0101010101010101;
  // The shift keeps just the top byte, where the eight wanted bits have been gathered. With bit
  // `plane` set in the first pixel alone, the product's top byte is 0x80.
  return static_cast<std::uint8_t>((((eight >> plane) & kLowBits) * 0x8040201008040201) >> 56);
}

// The eight pixel bytes a plane byte contributes bit 0 to, the first pixel from bit 7.
constexpr std::array<std::uint64_t, 256> kSpreadBits = [] {
  std::array<std::uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b & (0x80 >> i)) table[static_cast<std::size_t>(b)] |= std::uint64_t{1} << (8 * i);
  return table;
}();

// Inverse of PlaneByte for all four planes at once. Table bytes are 0 or 1, so shifts of up to 3
// stay inside their byte: 0x80 in p0 and p3 makes the first pixel 1 + 8 = 9.
std::uint64_t PixelGroup(std::uint8_t p0, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3) {
  return kSpreadBits[p0] | kSpreadBits[p1] << 1 | kSpreadBits[p2] << 2 | kSpreadBits[p3] << 3;
}

// Restore modes 0 copy, 1 xor, 2 or, 3 and, 4 not, applied to count pixels.
void CombineRow(const std::uint8_t* colours, std::uint8_t* pixels, int count, int mode) {
  // Taking the operation as a parameter lets the mode be chosen once per row instead of once per
  // pixel.
  const auto apply = [&](auto combine) {
    for (int i = 0; i < count; ++i) pixels[i] = combine(pixels[i], colours[i]);
  };
  using Byte = std::uint8_t;
  switch (mode) {
    case 1:
      apply([](Byte p, Byte c) { return static_cast<Byte>(p ^ c); });
      break;
    case 2:
      apply([](Byte p, Byte c) { return static_cast<Byte>(p | c); });
      break;
    case 3:
      apply([](Byte p, Byte c) { return static_cast<Byte>(p & c); });
      break;
    case 4:
      // Inverting sets the upper four bits too, so the mask brings the result back to 0..15:
      // colour 5 becomes 10. The other modes need no mask because both operands are already in
      // that range.
      apply([](Byte, Byte c) { return static_cast<Byte>(~c & (GraphicsDevice::kColors - 1)); });
      break;
    default:
      std::copy(colours, colours + count, pixels);
  }
}

}  // namespace

// The pages get their full size here and are not resized later; Reset only refills them.
GraphicsDevice::GraphicsDevice() {
  for (auto& page : pages_) page.assign(static_cast<std::size_t>(kW) * kH, 0);
  Reset();
}

// Defined here, where fonts.h is included, because the unique_ptr members need the complete font
// types to delete them and the header only declares those.
GraphicsDevice::~GraphicsDevice() = default;

// Constructed on the first call, once even if several threads make it. The drawing methods
// themselves take no lock.
GraphicsDevice& Device() {
  static GraphicsDevice device;
  return device;
}

// All four files are located before any is loaded, and the loaded fonts stay in locals until every
// one has succeeded. A failure therefore leaves earlier fonts, pages and drawing state as they
// were, but the device is closed, even if it was open before.
bool GraphicsDevice::OpenDevice(std::string_view driverPath) {
  open_ = false;
  openError_.clear();
  auto missing = [&](const char* name, const char* folder) {
    openError_ = std::string("font file ") + name + " not found in \"" +
                 std::string(driverPath.empty() ? "." : driverPath) + "\" nor in " + folder;
    return false;
  };
  const std::string bitmapPath = FindFontFile(driverPath, kBitmapFontFile, kConsoleFonts);
  if (bitmapPath.empty()) return missing(kBitmapFontFile, kConsoleFonts);
  const std::string patchPath = FindFontFile(driverPath, kBitmapPatchFile, kConsoleFonts);
  if (patchPath.empty()) return missing(kBitmapPatchFile, kConsoleFonts);
  const std::string triplexPath = FindFontFile(driverPath, kTriplexFile, kHersheyFonts);
  if (triplexPath.empty()) return missing(kTriplexFile, kHersheyFonts);
  const std::string sansPath = FindFontFile(driverPath, kSansSerifFile, kHersheyFonts);
  if (sansPath.empty()) return missing(kSansSerifFile, kHersheyFonts);

  auto bitmap = BitmapFont::Load(bitmapPath, openError_);
  if (!bitmap) return false;
  const auto patch = BitmapFont::Load(patchPath, openError_);
  if (!patch) return false;
  // Done on the local copy before it becomes the device's font: code 155, for example, gets the
  // glyph that the patch font has at 189.
  for (const GlyphPatch& p : kBitmapPatches) bitmap->TakeGlyph(p.character, *patch, p.source);
  auto triplex = StrokeFont::Load(triplexPath, openError_);
  if (!triplex) return false;
  auto sans = StrokeFont::Load(sansPath, openError_);
  if (!sans) return false;
  bitmapFont_ = std::make_unique<BitmapFont>(*bitmap);
  triplex_ = std::make_unique<StrokeFont>(std::move(*triplex));
  sansSerif_ = std::make_unique<StrokeFont>(std::move(*sans));
  Reset();
  open_ = true;
  return true;
}

// Pages, palette and fonts are kept; the generation change lets whoever watches Generation()
// notice the closing.
void GraphicsDevice::CloseDevice() {
  open_ = false;
  Touch();
}

void GraphicsDevice::Reset() {
  for (auto& page : pages_) std::fill(page.begin(), page.end(), std::uint8_t{0});
  std::copy(std::begin(kEgaRegisters), std::end(kEgaRegisters), paletteRegs_);
  // Entries 0..63 get the EGA set, where the initial registers point; 64..255 become black.
  for (int i = 0; i < kDacEntries; ++i) dac_[i] = i < 64 ? EgaColor(i) : Rgb6{};
  colour_ = kColors - 1;
  fill_ = FillStyle{};
  xorMode_ = 0;
  view_ = ClipView{};
  cursorX_ = cursorY_ = 0;
  text_ = TextStyle{};
  align_ = TextAlign{};
  drawPage_ = 0;
  Touch();
}

void GraphicsDevice::SetDrawColor(int colour) {
  // The mask wraps values instead of limiting them: 16 becomes 0 and -1 becomes 15. This keeps
  // stored pixels in 0..15.
  colour_ = colour & (kColors - 1);
}

void GraphicsDevice::SetFill(int pattern, int colour) {
  // Pattern 0 fills with colour 0, and 1 and 12 both fill solidly. The clamp matters because
  // FillColorAt uses pattern - 2 as a table index for 2..11.
  fill_ = FillStyle{std::clamp(pattern, 0, 12), colour & (kColors - 1)};
}

void GraphicsDevice::SetXorMode(int mode) {
  xorMode_ = mode == 1 ? 1 : 0;
}

void GraphicsDevice::SetClipView(int x1, int y1, int x2, int y2, bool clip) {
  // The corners are stored unordered and unlimited; ClipRect cuts them to the screen at each use.
  // The first corner stays the origin of coordinates even when clip is false.
  view_ = ClipView{x1, y1, x2, y2, clip};
}

void GraphicsDevice::MoveCursor(int x, int y) {
  cursorX_ = x;
  cursorY_ = y;
}

// The sum is formed in 64 bits and then limited, so no int coordinate can overflow when the
// viewport's corner is added.
int GraphicsDevice::AbsX(long long x) const {
  return Far(x + view_.x1);
}
int GraphicsDevice::AbsY(long long y) const {
  return Far(y + view_.y1);
}

// Liang-Barsky against the clip area widened by a pixel; false when nothing is left.
bool GraphicsDevice::ClipLine(double& x1, double& y1, double& x2, double& y2) const {
  const Rect area = ClipRect(view_);
  const double dx = x2 - x1, dy = y2 - y1;
  // The part kept is t0..t1 of the way from the first end to the second. From (-5000, 100) to
  // (5000, 100) on the full screen, t0 becomes 0.4999 and t1 0.564, giving ends at x = -1 and x =
  // 640.
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - (area.x1 - 1), (area.x2 + 1) - x1, y1 - (area.y1 - 1),
                       (area.y2 + 1) - y1};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this edge: it is either outside it along its whole length or not
    // limited by it, and there is nothing to divide by.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  // The second end comes first because both ends are computed from the original x1 and y1, which
  // the last two assignments overwrite.
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = x1 + t0 * dx;
  y1 = y1 + t0 * dy;
  return true;
}

bool GraphicsDevice::Clipped(int absX, int absY) const {
  return !ClipRect(view_).Contains(absX, absY);
}

// XOR is used only if the caller asks for it. Plot passes false, so circles, arcs, bitmap text and
// SetPixel replace pixels whatever the current mode is.
void GraphicsDevice::PutAbs(int absX, int absY, int colour, bool xorWrite) {
  if (Clipped(absX, absY)) return;
  std::uint8_t& pixel = Page()[absY * kW + absX];
  const auto c = static_cast<std::uint8_t>(colour & (kColors - 1));
  pixel = xorWrite ? static_cast<std::uint8_t>(pixel ^ c) : c;
  // Only page 0 is shown, so writes to page 1 leave the generation alone.
  if (drawPage_ == 0) Touch();
}

// Bresenham; every pixel once, so an XOR line drawn twice leaves nothing behind.
void GraphicsDevice::Line(int x1, int y1, int x2, int y2) {
  const Rect area = ClipRect(view_);
  const bool xorWrite = xorMode_ == 1;
  const auto c = static_cast<std::uint8_t>(colour_);
  std::uint8_t* page = Page();
  const long long ax1 = static_cast<long long>(x1) + view_.x1,
                  ay1 = static_cast<long long>(y1) + view_.y1;
  const long long ax2 = static_cast<long long>(x2) + view_.x1,
                  ay2 = static_cast<long long>(y2) + view_.y1;
  // The limited values serve to decide whether the line is long. Clipping starts again from the
  // unlimited sums, because moving an end to the limit would change the slope.
  x1 = Far(ax1);
  y1 = Far(ay1);
  x2 = Far(ax2);
  y2 = Far(ay2);
  if (std::max({std::abs(x1), std::abs(y1), std::abs(x2), std::abs(y2)}) > kLongLine) {
    // Walking a line that far off would take long; its visible part is all that counts.
    double fx1 = static_cast<double>(ax1), fy1 = static_cast<double>(ay1);
    double fx2 = static_cast<double>(ax2), fy2 = static_cast<double>(ay2);
    if (!ClipLine(fx1, fy1, fx2, fy2)) return;
    x1 = static_cast<int>(std::lround(fx1));
    y1 = static_cast<int>(std::lround(fy1));
    x2 = static_cast<int>(std::lround(fx2));
    y2 = static_cast<int>(std::lround(fy2));
  }
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // From (0, 0) to (5, 2), dx is 5, dy is -2 and err starts at 3. The loop then visits (0, 0), (1,
  // 0), (2, 1), (3, 1), (4, 2) and (5, 2).
  int err = dx + dy;
  for (;;) {
    // Tested before the step but acted on after drawing, so the end pixel is included and a line
    // of zero length still draws one pixel.
    const bool last = x1 == x2 && y1 == y2;
    if (area.Contains(x1, y1)) {
      std::uint8_t& pixel = page[y1 * kW + x1];
      pixel = xorWrite ? static_cast<std::uint8_t>(pixel ^ c) : c;
    }
    if (last) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  if (drawPage_ == 0) Touch();
}

void GraphicsDevice::DrawLine(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y2);
}

void GraphicsDevice::DrawRect(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  // A flat rectangle is a single line. Drawing its sides separately would touch pixels twice, and
  // in XOR mode that would erase them.
  if (x1 == x2 || y1 == y2) {
    Line(x1, y1, x2, y2);
    return;
  }
  // Four sides that share no pixel, so XOR corners stay drawn.
  Line(x1, y1, x2, y1);
  Line(x1, y2, x2, y2);
  // With two adjacent rows nothing lies between the top and bottom sides. Without this test y1 + 1
  // to y2 - 1 would run backwards over the corners and XOR them away.
  if (y2 - y1 > 1) {
    Line(x1, y1 + 1, x1, y2 - 1);
    Line(x2, y1 + 1, x2, y2 - 1);
  }
}

int GraphicsDevice::FillColorAt(int absX, int absY) const {
  if (fill_.pattern == 0) return 0;
  if (fill_.pattern == 1 || fill_.pattern >= 12) return fill_.colour;
  // The pattern is anchored to the screen, not to the shape, so neighbouring fills join without a
  // seam. Pattern 3 on row 0 uses 0x01 and lights x = 7, 15, 23 and so on.
  const std::uint8_t row = kPatterns[fill_.pattern - 2][absY & 7];
  return (row & (0x80 >> (absX & 7))) ? fill_.colour : 0;
}

// Checks no bounds: the caller must pass a row and columns inside the screen, as FillRect does by
// intersecting with ClipRect first. The plain patterns have one colour everywhere, so a single
// lookup serves the whole span.
void GraphicsDevice::HSpanFill(int absY, int absX1, int absX2) {
  std::uint8_t* row = Page() + absY * kW;
  if (fill_.pattern == 1 || fill_.pattern >= 12 || fill_.pattern == 0) {
    std::fill(row + absX1, row + absX2 + 1, static_cast<std::uint8_t>(FillColorAt(0, 0)));
  } else {
    for (int x = absX1; x <= absX2; ++x) row[x] = static_cast<std::uint8_t>(FillColorAt(x, absY));
  }
}

void GraphicsDevice::FillRect(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  const Rect area = Intersect(ClipRect(view_), {AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2)});
  if (area.Empty()) return;
  for (int y = area.y1; y <= area.y2; ++y) HSpanFill(y, area.x1, area.x2);
  if (drawPage_ == 0) Touch();
}

// Midpoint circle, all eight octants, relative to the centre.
void GraphicsDevice::CirclePoints(int r, std::vector<Point>& out) const {
  out.clear();
  if (r < 0) return;
  if (r == 0) {
    out.push_back({0, 0});
    return;
  }
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    const Point octant[8] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                             {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    out.insert(out.end(), std::begin(octant), std::end(octant));
    ++y;
    // A negative err means the midpoint lies inside the circle, so x stays; otherwise x moves one
    // step inward.
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void GraphicsDevice::DrawCircle(int x, int y, int r) {
  // A negative radius gets through this test but yields no points, and radius 0 yields the centre
  // pixel.
  if (r > kMaxRadius || FarAway(x, y)) return;
  std::vector<Point> points;
  CirclePoints(r, points);
  for (const Point& p : points) Plot(x + p.x, y + p.y, colour_);
}

void GraphicsDevice::DrawArc(int x, int y, int startAngle, int endAngle, int r) {
  if (r > kMaxRadius || FarAway(x, y)) return;
  const double start = NormalisedDegrees(startAngle);
  double end = NormalisedDegrees(endAngle);
  // Makes the range run upward. From 350 to 10 the end becomes 370, so a point at 5 degrees counts
  // as 365 and is drawn, while one at 20 counts as 380 and is not. Equal angles, such as 0 and 360
  // after normalising, give the full circle.
  if (end <= start) end += 360.0;
  std::vector<Point> points;
  CirclePoints(r, points);
  for (const Point& p : points) {
    // Screen y grows downward, angles count counter-clockwise.
    double angle = NormalisedDegrees(std::atan2(-p.y, p.x) * 180.0 / std::numbers::pi);
    if (angle < start) angle += 360.0;
    if (angle <= end) Plot(x + p.x, y + p.y, colour_);
  }
}

// Scan-line fill with an explicit stack and a visited map: no recursion per pixel, and it
// ends whatever the fill colour and pattern are.
void GraphicsDevice::FloodArea(int x, int y, int border) {
  const Rect area = ClipRect(view_);
  const int seedX = AbsX(x), seedY = AbsY(y);
  border &= kColors - 1;
  // Contains must come first, since it guards the pixel index. A seed outside the clip area or on
  // the border colour fills nothing.
  if (!area.Contains(seedX, seedY) || Page()[seedY * kW + seedX] == border) return;
  const int areaW = area.x2 - area.x1 + 1;
  // Colour alone can't tell filled pixels from unfilled ones, as the fill may use a colour already
  // present in the region. One byte per clip-area pixel records what has been done.
  std::vector<std::uint8_t> visited(static_cast<std::size_t>(areaW) * (area.y2 - area.y1 + 1));
  auto open = [&](int px, int py) {
    return Page()[py * kW + px] != border &&
           !visited[static_cast<std::size_t>(py - area.y1) * areaW + (px - area.x1)];
  };
  std::vector<Point> stack{{seedX, seedY}};
  while (!stack.empty()) {
    const Point p = stack.back();
    stack.pop_back();
    // The same run may have been pushed from the row above and the row below; the later entry
    // finds it visited and is dropped.
    if (!open(p.x, p.y)) continue;
    int left = p.x, right = p.x;
    while (left > area.x1 && open(left - 1, p.y)) --left;
    while (right < area.x2 && open(right + 1, p.y)) ++right;
    for (int px = left; px <= right; ++px) {
      visited[static_cast<std::size_t>(p.y - area.y1) * areaW + (px - area.x1)] = 1;
      Page()[p.y * kW + px] = static_cast<std::uint8_t>(FillColorAt(px, p.y));
    }
    // Each open run next to the filled span gets one seed, at its first pixel within the span.
    // Open pixels at 3..5 and 8..9 push only 3 and 8, and when popped a seed widens to its whole
    // run, even past this span.
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < area.y1 || ny > area.y2) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !inRun) stack.push_back({px, ny});
        inRun = o;
      }
    }
  }
  if (drawPage_ == 0) Touch();
}

void GraphicsDevice::SetPixel(int x, int y, int colour) {
  Plot(x, y, colour);
}

// Reads the draw page and is limited by the screen, not by the viewport. Off-screen positions give
// 0, the same as a pixel of colour 0.
int GraphicsDevice::ReadPixel(int x, int y) const {
  const int ax = AbsX(x), ay = AbsY(y);
  if (ax < 0 || ay < 0 || ax >= kW || ay >= kH) return 0;
  return Page()[ay * kW + ax];
}

void GraphicsDevice::SetFont(int font, int direction, int size) {
  // Any font other than 1 or 3 becomes the bitmap font. Stroked sizes must stay within 1..10
  // because StrokeScale uses size - 1 as an index into kStrokeFactors.
  text_ = TextStyle{font == 1 || font == 3 ? font : 0, direction == 1 ? 1 : 0,
                    std::clamp(size, 1, font == 0 ? 32 : 10)};
}

void GraphicsDevice::SetTextAlign(int horizontal, int vertical) {
  align_ = TextAlign{std::clamp(horizontal, 0, 2), std::clamp(vertical, 0, 2)};
}

// Null for the bitmap font, and for a stroked font as long as no OpenDevice has succeeded; callers
// then measure 0 or draw nothing.
const StrokeFont* GraphicsDevice::CurrentStrokeFont() const {
  if (text_.font == 1) return triplex_.get();
  if (text_.font == 3) return sansSerif_.get();
  return nullptr;
}

// Sans-serif at size 7, for example, gives 0.75 * 2.0 = 1.5 pixels per font unit.
double GraphicsDevice::StrokeScale() const {
  const double base = text_.font == 1 ? kTriplexBase : kSansSerifBase;
  return base * kStrokeFactors[text_.size - 1];
}

int GraphicsDevice::TextPixelWidth(std::string_view text) const {
  if (text_.font == 0) return static_cast<int>(text.size()) * BitmapFont::kCellSize * text_.size;
  const StrokeFont* font = CurrentStrokeFont();
  if (font == nullptr) return 0;
  double units = 0;
  for (char c : text) units += font->Glyph(static_cast<std::uint8_t>(c)).advance;
  // Rounded once for the whole text, so the width does not gather one rounding error per
  // character.
  return static_cast<int>(std::lround(units * StrokeScale()));
}

int GraphicsDevice::TextPixelHeight(std::string_view) const {
  if (text_.font == 0) return BitmapFont::kCellSize * text_.size;
  const StrokeFont* font = CurrentStrokeFont();
  return font ? static_cast<int>(std::lround(font->CapHeight() * StrokeScale())) : 0;
}

namespace {

// Where a text's box starts along and across its direction, from the justification.
int Justify(int anchor, int extent, int justification, bool towardsNegative) {
  // With anchor 100 and extent 79, centring shifts by 39, to 61 when the shift goes towards
  // negative.
  const int shift = justification == 0 ? 0 : justification == 1 ? extent / 2 : extent;
  return towardsNegative ? anchor - shift : anchor + shift;
}

}  // namespace

void GraphicsDevice::DrawText(int x, int y, std::string_view text) {
  if (FarAway(x, y)) return;
  if (text_.font == 0) {
    DrawBitmapText(x, y, text);
  } else {
    DrawStrokeText(x, y, text);
  }
}

// Text box origins: horizontal text from the box's top-left corner to the right; vertical
// text from its bottom-left corner upward. Glyph coordinates (u along, v across) map to
// (x + u, y + v) or (x + v, y - u).
void GraphicsDevice::DrawBitmapText(int x, int y, std::string_view text) {
  // The fonts exist only after a successful OpenDevice. Measuring bitmap text works without them,
  // as it needs only the cell size.
  if (!bitmapFont_) return;
  const int n = text_.size;
  const int w = TextPixelWidth(text), h = TextPixelHeight(text);
  const bool vertical = text_.direction == 1;
  int ox, oy;
  if (vertical) {
    ox = Justify(x, h - 1, align_.horizontal, true);
    // The text climbs from oy, so bottom alignment starts at the anchor, and top alignment starts
    // w - 1 below it so that the last pixel lands on the anchor.
    oy = Justify(y, w - 1, align_.vertical, false);
  } else {
    // The extent is w - 1 because pixels are counted inclusively: 80 pixels right-aligned at 100
    // start at 21 and end at 100.
    ox = Justify(x, w - 1, align_.horizontal, true);
    // Vertical alignment counts from the bottom while the box is placed by its top, hence 2 -
    // vertical: top alignment shifts by nothing, bottom by h - 1.
    oy = Justify(y, h - 1, 2 - align_.vertical, true);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(text[i]);
    for (int row = 0; row < BitmapFont::kCellSize; ++row) {
      const std::uint8_t bits = bitmapFont_->Row(ch, row);
      for (int col = 0; col < BitmapFont::kCellSize; ++col) {
        // Clear bits leave the page as it is, so the text's background is transparent.
        if (!(bits & (0x80 >> col))) continue;
        const int u0 = static_cast<int>(i) * BitmapFont::kCellSize * n + col * n;
        const int v0 = row * n;
        for (int du = 0; du < n; ++du) {
          for (int dv = 0; dv < n; ++dv) {
            if (vertical) {
              Plot(ox + v0 + dv, oy - (u0 + du), colour_);
            } else {
              Plot(ox + u0 + du, oy + v0 + dv, colour_);
            }
          }
        }
      }
    }
  }
}

void GraphicsDevice::DrawStrokeText(int x, int y, std::string_view text) {
  const StrokeFont* font = CurrentStrokeFont();
  if (font == nullptr) return;
  const double scale = StrokeScale();
  const int w = TextPixelWidth(text), h = TextPixelHeight(text);
  const bool vertical = text_.direction == 1;
  // Bottom justification puts the baseline on the anchor.
  int ox, oy;
  if (vertical) {
    ox = Justify(x, h, align_.horizontal, true);
    oy = Justify(y, w, align_.vertical, false);
  } else {
    ox = Justify(x, w, align_.horizontal, true);
    oy = Justify(y, h, 2 - align_.vertical, true);
  }
  const int savedXor = xorMode_;
  // Strokes go through Line, which obeys the XOR mode, and consecutive segments share an end pixel
  // that XOR would erase. The mode is therefore off while drawing and put back afterwards.
  xorMode_ = 0;
  double pen = 0;
  for (char c : text) {
    const StrokeGlyph& glyph = font->Glyph(static_cast<std::uint8_t>(c));
    for (const auto& path : glyph.paths) {
      Point previous{};
      for (std::size_t k = 0; k < path.size(); ++k) {
        // Each point is rounded from its full position in font units, so rounding errors don't add
        // up along the text.
        const int u = static_cast<int>(std::lround((pen + path[k].x) * scale));
        // Subtracting CapTop makes the top of the capitals v = 0, the upper edge of the box that
        // TextPixelHeight measures.
        const int v = static_cast<int>(std::lround((path[k].y - font->CapTop()) * scale));
        const Point p = vertical ? Point{ox + v, oy - u} : Point{ox + u, oy + v};
        if (k == 0) {
          // A path of one point is a dot that no segment would draw. In longer paths the first
          // point is drawn by the line to the second.
          if (path.size() == 1) PlotLinePixel(p.x, p.y);
        } else {
          Line(previous.x, previous.y, p.x, p.y);
        }
        previous = p;
      }
    }
    pen += glyph.advance;
  }
  xorMode_ = savedXor;
}

void GraphicsDevice::DrawTextHere(std::string_view text) {
  DrawText(cursorX_, cursorY_, text);
  // Vertical, centred or right-aligned text leaves the cursor where it was.
  if (align_.horizontal == 0 && text_.direction == 0) cursorX_ += TextPixelWidth(text);
}

std::size_t GraphicsDevice::SaveRectSize(int x1, int y1, int x2, int y2) const {
  Order(x1, x2);
  Order(y1, y2);
  const long long w = static_cast<long long>(x2) - x1 + 1;
  const long long h = static_cast<long long>(y2) - y1 + 1;
  // The header stores each dimension minus 1 in 16 bits, so 65536 is the most it can hold; 0 tells
  // the caller the area is too large. An area 10 wide and 4 high takes 4 + 4 * 4 * 2 = 36 bytes.
  if (w > 65536 || h > 65536) return 0;
  return kSaveHeaderBytes + static_cast<std::size_t>(h) * 4 * static_cast<std::size_t>((w + 7) / 8);
}

bool GraphicsDevice::SaveRect(int x1, int y1, int x2, int y2, std::span<std::uint8_t> block) const {
  const std::size_t size = SaveRectSize(x1, y1, x2, y2);
  if (size == 0 || block.size() < size) return false;
  Order(x1, x2);
  Order(y1, y2);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1, n = (w + 7) / 8;
  // A width of 300 is stored as 299, that is 0x2B followed by 0x01.
  block[0] = static_cast<std::uint8_t>((w - 1) & 0xFF);
  block[1] = static_cast<std::uint8_t>((w - 1) >> 8);
  block[2] = static_cast<std::uint8_t>((h - 1) & 0xFF);
  block[3] = static_cast<std::uint8_t>((h - 1) >> 8);
  const long long left = static_cast<long long>(x1) + view_.x1;
  const long long top = static_cast<long long>(y1) + view_.y1;
  const Span columns = VisibleSpan(left, w, 0, kW - 1);
  const Span rows = VisibleSpan(top, h, 0, kH - 1);
  // One row of pixels, off-screen ones 0, padded to whole groups of 8.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(n) * 8, 0);
  for (int row = 0; row < h; ++row) {
    std::uint8_t* planes = block.data() + kSaveHeaderBytes + static_cast<std::size_t>(row) * 4 * n;
    if (row < rows.first || row > rows.last || columns.first > columns.last) {
      std::fill(planes, planes + 4 * n, std::uint8_t{0});
      continue;
    }
    const std::uint8_t* source = Page() + (top + row) * kW + left;
    // The visible columns are the same in every row, so the places around them keep their initial
    // 0 while the buffer is reused. When left is negative, columns.first is at least -left, which
    // brings the source back to column 0 or beyond.
    std::copy(source + columns.first, source + columns.last + 1, pixels.begin() + columns.first);
    for (int group = 0; group < n; ++group) {
      std::uint64_t eight;
      // On a little-endian machine this puts the first pixel into the lowest byte, the order
      // PlaneByte expects.
      std::memcpy(&eight, pixels.data() + static_cast<std::ptrdiff_t>(group) * 8, 8);
      for (int plane = 0; plane < 4; ++plane) planes[plane * n + group] = PlaneByte(eight, plane);
    }
  }
  return true;
}

bool GraphicsDevice::RestoreRect(int x, int y, std::span<const std::uint8_t> block, int mode) {
  if (block.size() < kSaveHeaderBytes || mode < 0 || mode > 4) return false;
  // Shifts bind tighter than |, so the two bytes are joined before the 1 is added.
  const int w = (block[0] | block[1] << 8) + 1;
  const int h = (block[2] | block[3] << 8) + 1;
  const int n = (w + 7) / 8;
  // The dimensions come from the block itself, so its length is checked against them before any
  // plane byte is read. A longer block is accepted and its tail ignored.
  if (block.size() < kSaveHeaderBytes + static_cast<std::size_t>(h) * 4 * n) return false;
  const Rect area = ClipRect(view_);
  const long long left = static_cast<long long>(x) + view_.x1;
  const long long top = static_cast<long long>(y) + view_.y1;
  // Clipping skips stored pixels instead of moving the picture: with left at -3 and a full-screen
  // clip area, columns.first is 3 and the fourth stored pixel lands in screen column 0.
  const Span columns = VisibleSpan(left, w, area.x1, area.x2);
  const Span rows = VisibleSpan(top, h, area.y1, area.y2);
  std::vector<std::uint8_t> colours(static_cast<std::size_t>(n) * 8);
  for (int row = rows.first; row <= rows.last && columns.first <= columns.last; ++row) {
    const std::uint8_t* planes =
        block.data() + kSaveHeaderBytes + static_cast<std::size_t>(row) * 4 * n;
    // Whole rows are unpacked in groups of 8, even where clipped; CombineRow then takes just the
    // visible columns.
    for (int group = 0; group < n; ++group) {
      const std::uint64_t eight = PixelGroup(planes[group], planes[n + group],
                                             planes[2 * n + group], planes[3 * n + group]);
      std::memcpy(colours.data() + static_cast<std::ptrdiff_t>(group) * 8, &eight, 8);
    }
    std::uint8_t* target = Page() + (top + row) * kW + left;
    CombineRow(colours.data() + columns.first, target + columns.first,
               columns.last - columns.first + 1, mode);
  }
  if (drawPage_ == 0) Touch();
  return true;
}

void GraphicsDevice::SetPaletteRGB(int colour, int r, int g, int b) {
  if (colour < 0 || colour >= kColors) return;
  auto six = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 63)); };
  // The change lands in the DAC entry the register selects, for colour 6 after Reset in entry 20,
  // so other colours whose register selects that entry change as well. Levels are limited here, 64
  // becoming 63.
  dac_[paletteRegs_[colour]] = Rgb6{six(r), six(g), six(b)};
  Touch();
}

// No Touch is needed: this selects where drawing goes, while page 0 stays the one shown.
void GraphicsDevice::SetDrawPage(int page) {
  drawPage_ = page == 1 ? 1 : 0;
}

int GraphicsDevice::PaletteRegister(int colour) const {
  return colour >= 0 && colour < kColors ? paletteRegs_[colour] : 0;
}

void GraphicsDevice::SetPaletteRegister(int colour, int dacEntry) {
  if (colour < 0 || colour >= kColors) return;
  // The mask keeps the register within the 256 DAC entries, so lookups through it need no check.
  paletteRegs_[colour] = static_cast<std::uint8_t>(dacEntry & 0xFF);
  Touch();
}

Rgb6 GraphicsDevice::DacEntry(int entry) const {
  return entry >= 0 && entry < kDacEntries ? dac_[entry] : Rgb6{};
}

void GraphicsDevice::SetDacEntry(int entry, Rgb6 rgb) {
  if (entry < 0 || entry >= kDacEntries) return;
  // Keeps the low six bits of each level, so 64 becomes 0 here, unlike in SetPaletteRGB, which
  // limits it to 63.
  dac_[entry] = Rgb6{static_cast<std::uint8_t>(rgb.r & 63), static_cast<std::uint8_t>(rgb.g & 63),
                     static_cast<std::uint8_t>(rgb.b & 63)};
  Touch();
}

void GraphicsDevice::ReadDacBlock(int first, std::span<Rgb6> out) const {
  // Entries outside 0..255 come back black, so a block may run past the end of the DAC.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = DacEntry(first + static_cast<int>(i));
}

std::uint8_t GraphicsDevice::ReadPlaneByte(int plane, int offset) const {
  if (plane < 0 || plane > 3 || offset < 0 || offset >= kPlaneBytesPerRow * kH) return 0;
  // Rows follow each other without gaps, so byte offset times 8 is the index of its first pixel:
  // offset 81 is pixel 648, which is x = 8 on row 1. The viewport plays no part in this.
  const std::uint8_t* pixels = Page() + offset * 8;
  std::uint8_t byte = 0;
  for (int i = 0; i < 8; ++i) {
    if (pixels[i] & (1 << plane)) byte |= static_cast<std::uint8_t>(0x80 >> i);
  }
  return byte;
}

void GraphicsDevice::WritePlaneByte(int offset, std::uint8_t bitMask, int colour,
                                    PlaneFunction function) {
  if (offset < 0 || offset >= kPlaneBytesPerRow * kH) return;
  std::uint8_t* pixels = Page() + offset * 8;
  const auto c = static_cast<std::uint8_t>(colour & (kColors - 1));
  for (int i = 0; i < 8; ++i) {
    // Pixels whose mask bit is clear keep their value: mask 0xC0 changes the two leftmost of the
    // eight. Clipping is not applied here.
    if (!(bitMask & (0x80 >> i))) continue;
    pixels[i] = function == PlaneFunction::Xor ? static_cast<std::uint8_t>(pixels[i] ^ c) : c;
  }
  if (drawPage_ == 0) Touch();
}

std::span<const std::uint8_t> GraphicsDevice::PagePixels(int page) const {
  // Any number other than 1 selects page 0. The span refers to the live page, so later drawing
  // shows through it.
  return pages_[page == 1 ? 1 : 0];
}

}  // namespace vdx::platform
