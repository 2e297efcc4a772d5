#include "platform/printer_pdf.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/pdf.h"

namespace vdx::platform {

namespace {

constexpr double kInch = 72;
constexpr double kColumn = kInch / 10;
constexpr int kColumns = 80;
constexpr double kLineWidth = kColumns * kColumn;
constexpr double kLine = kInch / 6;
constexpr double kPageLength = 64 * kLine;
constexpr double kLeft = (PdfDocument::kA4Width - kLineWidth) / 2;
constexpr double kTop = kInch / 2;
constexpr double kFontSize = 12;  // Courier is 0.6 em wide: 10 characters an inch
constexpr double kAscent = 9;     // a line's top to its baseline
constexpr double kNear = 1e-6;    // positions closer than this are the same
constexpr std::uint8_t kEsc = 27;

// A job's bytes, read from the front. Invariant: at_ never passes the end.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Take(std::uint8_t& b) {
    if (at_ >= bytes_.size()) return false;
    b = bytes_[at_++];
    return true;
  }
  std::optional<std::uint8_t> Peek() const {
    return at_ < bytes_.size() ? std::optional(bytes_[at_]) : std::nullopt;
  }
  // The next count bytes; nullopt when the job ends before them.
  std::optional<std::span<const std::uint8_t>> TakeSpan(std::size_t count) {
    if (bytes_.size() - at_ < count) return std::nullopt;
    const auto taken = bytes_.subspan(at_, count);
    at_ += count;
    return taken;
  }
  bool Skip(std::size_t count) { return TakeSpan(count).has_value(); }
  // The bytes up to a 0 byte, at most limit of them before it.
  bool SkipToNul(std::size_t limit) {
    std::uint8_t b = 1;
    for (std::size_t i = 0; i <= limit; ++i) {
      if (!Take(b)) return false;
      if (b == 0) return true;
    }
    return false;
  }
  bool Word(int& value) {
    std::uint8_t low = 0, high = 0;
    if (!Take(low) || !Take(high)) return false;
    value = low + 256 * high;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

struct Glyph {
  double x, y;
  std::uint8_t c;
};

// Dots printed at one resolution, row after row below each other.
struct Picture {
  double x, top, dpiX, dpiY;
  DotPicture dots;

  double Bottom() const { return top + dots.height * kInch / dpiY; }
  bool GoesOnWith(double x2, double top2, double dpiX2, double dpiY2, int width) const {
    return std::abs(x - x2) < kNear && std::abs(Bottom() - top2) < kNear && dpiX == dpiX2 &&
           dpiY == dpiY2 && dots.width == width;
  }
};

// A printer puts dots on its own grid; so the page shows each dot as one pixel when seen
// at the printer's resolution.
double OnDotGrid(double position, double dpi) {
  return std::round(position * dpi / kInch) * kInch / dpi;
}

// The current page's marks, in points from the printable area's top left corner, and the
// pages done. Invariant: a page goes into the document only when something marked it.
class PrintedPages {
 public:
  explicit PrintedPages(PdfDocument& pdf) : pdf_(pdf) {}

  void Mark(double x, double y, std::uint8_t c) {
    glyphs_.push_back({x, y, c});
    marked_ = true;
  }
  // One row of width dots, the leftmost in bit 7 of bits' first byte.
  void DotRow(double x, double top, double dpiX, double dpiY, int width,
              std::span<const std::uint8_t> bits) {
    marked_ = true;
    if (pictures_.empty() || !pictures_.back().GoesOnWith(x, top, dpiX, dpiY, width))
      pictures_.push_back({x, top, dpiX, dpiY, DotPicture{width, 0, {}}});
    DotPicture& dots = pictures_.back().dots;
    dots.bits.insert(dots.bits.end(), bits.begin(), bits.begin() + dots.BytesPerRow());
    ++dots.height;
  }
  // Where a mark of the height printing at y goes: y, or the top of a new page when the
  // mark would reach past this page's end.
  double Fit(double y, double height) {
    if (y + height <= kPageLength + kNear) return y;
    EndPage();
    return 0;
  }
  void EndPage() {
    if (!marked_) return;
    pdf_.NewPage();
    DrawGlyphs();
    for (const Picture& p : pictures_) {
      const double width = p.dots.width * kInch / p.dpiX;
      const double height = p.dots.height * kInch / p.dpiY;
      // Viewers count the page's rows from its bottom edge. A quarter dot less on each
      // side: a viewer that rounds a picture's edges outward still shows every dot as one
      // pixel at the printer's resolution.
      const double bottom = PdfDocument::kA4Height - (kTop + p.top + height);
      const double insetX = kInch / p.dpiX / 4, insetY = kInch / p.dpiY / 4;
      pdf_.Dots(OnDotGrid(kLeft + p.x, p.dpiX) + insetX,
                PdfDocument::kA4Height - OnDotGrid(bottom, p.dpiY) - height + insetY,
                width - 2 * insetX, height - 2 * insetY, p.dots);
    }
    glyphs_.clear();
    pictures_.clear();
    marked_ = false;
  }
  // The last page out; a job that printed nothing gives one blank page.
  void Finish() {
    EndPage();
    if (pdf_.PageCount() == 0) pdf_.NewPage();
  }

 private:
  // Characters side by side on a line go out as one text, so that they read as words.
  void DrawGlyphs() {
    std::stable_sort(glyphs_.begin(), glyphs_.end(), [](const Glyph& a, const Glyph& b) {
      return a.y < b.y - kNear || (std::abs(a.y - b.y) < kNear && a.x < b.x - kNear);
    });
    std::string run;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
      run.push_back(static_cast<char>(glyphs_[i].c));
      const Glyph& first = glyphs_[i + 1 - run.size()];
      const bool joins = i + 1 < glyphs_.size() && std::abs(glyphs_[i + 1].y - first.y) < kNear &&
                         std::abs(glyphs_[i + 1].x - (glyphs_[i].x + kColumn)) < kNear;
      if (joins) continue;
      pdf_.Text(kLeft + first.x, kTop + first.y + kAscent, kFontSize, PdfFont::kCourier, run);
      run.clear();
    }
  }

  PdfDocument& pdf_;
  std::vector<Glyph> glyphs_;
  std::vector<Picture> pictures_;
  bool marked_ = false;
};

// What both languages share: the carriage, the paper and the text. Invariant: x is within
// the line, y on the current page or below its end (the next mark then turns the page).
class PagePrinter {
 public:
  struct Habits {
    bool lineFeedReturns;  // a line feed also returns the carriage
    bool wraps;            // a character past the line's end goes to the next line
  };
  PagePrinter(PdfDocument& pdf, Habits habits) : pages_(pdf), habits_(habits) {}
  void Finish() { pages_.Finish(); }

 protected:
  void Character(std::uint8_t c) {
    if (x_ + kColumn > kLineWidth + kNear) {
      if (!habits_.wraps) return;
      x_ = 0;
      y_ += lineSpacing_;
    }
    y_ = pages_.Fit(y_, kLine);
    pages_.Mark(x_, y_, c);
    x_ += kColumn;
  }
  void Control(std::uint8_t c) {
    switch (c) {
      case '\r':
        x_ = 0;
        break;
      case '\n':
      case '\v':
        y_ += lineSpacing_;
        if (habits_.lineFeedReturns) x_ = 0;
        break;
      case '\f':
        FormFeed();
        break;
      case '\b':
        x_ = std::max(0.0, x_ - kColumn);
        break;
      case '\t':
        x_ = std::min(kLineWidth, (std::floor(x_ / (8 * kColumn) + kNear) + 1) * 8 * kColumn);
        break;
      default:
        break;  // bells, shifts and the like change nothing on paper
    }
  }
  void FormFeed() {
    pages_.EndPage();
    x_ = 0;
    y_ = 0;
  }
  void MoveX(double x) { x_ = std::clamp(x, 0.0, kLineWidth); }
  void MoveY(double y) { y_ = std::max(y, 0.0); }

  PrintedPages pages_;
  Habits habits_;
  double x_ = 0, y_ = 0;
  double lineSpacing_ = kLine;
};

constexpr double kLargestValue = 32767;

// A PCL value field: digits with an optional sign (a move relative to the position) and
// decimals.
struct PclValue {
  double value = 0;
  bool relative = false;
};

// HP PCL as a LaserJet reads it: two-character escapes, parameterised ones (ESC, a
// parameter and a group character, value fields each closed by a parameter letter, the last
// one upper case), raster graphics, cursor moves; text in raster mode is not printed.
// Invariant: while raster_ is on, rows go below one another from rasterY_ at rasterLeft_.
class PclPrinter : public PagePrinter {
 public:
  explicit PclPrinter(PdfDocument& pdf) : PagePrinter(pdf, {false, false}) {}

  bool Run(Input& in) {
    std::uint8_t b = 0;
    while (in.Take(b)) {
      if (b == kEsc) {
        if (!Escape(in)) return false;
      } else if (b == '\f') {
        raster_ = false;
        FormFeed();
      } else if (raster_) {
        continue;
      } else if (b < 32 || b == 127) {
        Control(b);
      } else {
        Character(b);
      }
    }
    return true;
  }

 private:
  static bool Between(std::uint8_t c, std::uint8_t low, std::uint8_t high) {
    return c >= low && c <= high;
  }

  bool Escape(Input& in) {
    std::uint8_t c = 0;
    if (!in.Take(c)) return false;
    if (Between(c, 0x30, 0x7E)) {
      if (c == 'E') Reset();
      return true;
    }
    if (!Between(c, 0x21, 0x2F)) return false;
    std::uint8_t group = 0;
    if (const auto next = in.Peek(); next && Between(*next, 0x60, 0x7E)) in.Take(group);
    while (true) {
      const PclValue value = Value(in);
      std::uint8_t parameter = 0;
      if (!in.Take(parameter)) return false;
      const bool last = Between(parameter, 0x40, 0x5E);
      if (!last && !Between(parameter, 0x60, 0x7E)) return false;
      if (!last) parameter = static_cast<std::uint8_t>(parameter - 0x20);
      if (!Command(in, c, group, parameter, value)) return false;
      if (last) return true;
    }
  }

  static PclValue Value(Input& in) {
    PclValue v;
    double sign = 1;
    if (const auto c = in.Peek(); c && (*c == '+' || *c == '-')) {
      v.relative = true;
      sign = *c == '-' ? -1 : 1;
      in.Skip(1);
    }
    double scale = 0;
    std::uint8_t d = 0;
    for (auto c = in.Peek(); c && ((*c >= '0' && *c <= '9') || (*c == '.' && scale == 0));
         c = in.Peek()) {
      in.Take(d);
      if (d == '.') {
        scale = 1;
      } else if (scale == 0) {
        v.value = v.value * 10 + (d - '0');
      } else {
        scale /= 10;
        v.value += (d - '0') * scale;
      }
    }
    // A printer holds a value in 16 bits and takes one beyond as its limit.
    v.value = std::clamp(v.value * sign, -kLargestValue, kLargestValue);
    return v;
  }

  static double Moved(double position, PclValue v, double unit) {
    return v.relative ? position + v.value * unit : v.value * unit;
  }

  // Acts on one parameter of an escape; false when its data cannot be read.
  bool Command(Input& in, std::uint8_t c, std::uint8_t group, std::uint8_t parameter, PclValue v) {
    const auto key = [](char a, char g, char p) { return (a << 16) | (g << 8) | p; };
    const int command =
        key(static_cast<char>(c), static_cast<char>(group), static_cast<char>(parameter));
    const bool carriesData = parameter == 'W' || command == key('&', 'p', 'X');
    std::span<const std::uint8_t> data;
    if (carriesData) {
      if (v.value < 0) return false;
      const auto taken = in.TakeSpan(static_cast<std::size_t>(v.value));
      if (!taken) return false;
      data = *taken;
    }
    switch (command) {
      case key('*', 'b', 'W'):
        return RasterRow(data);
      case key('&', 'p', 'X'):
        for (const std::uint8_t b : data) Character(b);
        break;
      case key('*', 'b', 'M'):
        compression_ = static_cast<int>(v.value);
        break;
      case key('*', 'b', 'Y'):
        rasterY_ += std::max(v.value, 0.0) * kInch / resolution_;
        break;
      case key('*', 't', 'R'):
        if (v.value >= 1 && v.value <= 1200) resolution_ = v.value;
        break;
      case key('*', 'r', 'A'):
        StartRaster(v.value == 1);
        break;
      case key('*', 'r', 'B'):
      case key('*', 'r', 'C'):
        EndRaster();
        break;
      case key('*', 'p', 'X'):
        MoveX(Moved(x_, v, kInch / 300));
        break;
      case key('*', 'p', 'Y'):
        MoveY(Moved(y_, v, kInch / 300));
        break;
      case key('&', 'a', 'C'):
        MoveX(Moved(x_, v, kColumn));
        break;
      case key('&', 'a', 'H'):
        MoveX(Moved(x_, v, kInch / 720));
        break;
      case key('&', 'a', 'R'):
        MoveY(Moved(y_, v, lineSpacing_));
        break;
      case key('&', 'a', 'V'):
        MoveY(Moved(y_, v, kInch / 720));
        break;
      case key('&', 'l', 'D'):
        if (v.value > 0) lineSpacing_ = kInch / v.value;
        break;
      case key('&', 'l', 'C'):
        if (v.value > 0) lineSpacing_ = v.value * kInch / 48;
        break;
      default:
        break;  // settings that leave the paper as it is
    }
    return true;
  }

  void Reset() {
    raster_ = false;
    FormFeed();
    lineSpacing_ = kLine;
    resolution_ = 75;
    compression_ = 0;
  }
  void StartRaster(bool atCursor) {
    raster_ = true;
    rasterLeft_ = atCursor ? x_ : 0;
    rasterY_ = y_;
  }
  void EndRaster() {
    if (!raster_) return;
    raster_ = false;
    x_ = rasterLeft_;
    y_ = rasterY_;
  }

  bool RasterRow(std::span<const std::uint8_t> data) {
    if (!raster_) StartRaster(true);
    const auto row = Decompressed(data);
    if (!row) return false;
    const double height = kInch / resolution_;
    rasterY_ = pages_.Fit(rasterY_, height);
    pages_.DotRow(rasterLeft_, rasterY_, resolution_, resolution_,
                  static_cast<int>(row->size()) * 8, *row);
    rasterY_ += height;
    return true;
  }

  // The row's bytes by the compression mode: as sent, run-length pairs or TIFF PackBits.
  std::optional<std::vector<std::uint8_t>> Decompressed(std::span<const std::uint8_t> data) const {
    if (compression_ == 0) return std::vector<std::uint8_t>(data.begin(), data.end());
    std::vector<std::uint8_t> row;
    if (compression_ == 1) {
      for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        row.insert(row.end(), data[i] + 1u, data[i + 1]);
      return row;
    }
    if (compression_ != 2) return std::nullopt;
    for (std::size_t i = 0; i < data.size();) {
      const int control = static_cast<std::int8_t>(data[i++]);
      if (control >= 0) {
        const std::size_t count = std::min<std::size_t>(control + 1u, data.size() - i);
        row.insert(row.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + count));
        i += count;
      } else if (control != -128 && i < data.size()) {
        row.insert(row.end(), static_cast<std::size_t>(1 - control), data[i++]);
      }
    }
    return row;
  }

  bool raster_ = false;
  double rasterLeft_ = 0, rasterY_ = 0;
  double resolution_ = 75;
  int compression_ = 0;
};

// A bit-image density of ESC/P: the horizontal dots an inch and the dots of a column.
struct Density {
  int mode;
  double dpi;
  int dots;
};

constexpr Density kNinePinDensities[] = {{0, 60, 8}, {1, 120, 8}, {2, 120, 8}, {3, 240, 8},
                                         {4, 80, 8}, {5, 72, 8},  {6, 90, 8},  {7, 144, 8}};
constexpr Density kTwentyFourPinDensities[] = {
    {0, 60, 8},   {1, 120, 8},   {2, 120, 8},  {3, 240, 8},   {4, 80, 8},   {6, 90, 8},
    {32, 60, 24}, {33, 120, 24}, {38, 90, 24}, {39, 180, 24}, {40, 360, 24}};

constexpr std::string_view kNoParameter = "@0124567 89<=>#EFGHMOPTg\x0e\x0f";
constexpr std::string_view kOneParameter = "3AJj+W-!QlNRtxkpSUswaqrIm/ih\x19 %";

// ESC/P as an Epson 24-needle (LQ) or 9-needle (FX) printer reads it: escapes of fixed
// length or with their own counts, bit images, line spacing and paper feeds. A line feed
// returns the carriage, and a full line goes on on the next one. Invariant: a bit image
// prints at the carriage and moves it right, never the paper.
class EscPPrinter : public PagePrinter {
 public:
  EscPPrinter(PdfDocument& pdf, bool ninePins)
      : PagePrinter(pdf, {true, true}), ninePins_(ninePins) {}

  bool Run(Input& in) {
    std::uint8_t b = 0;
    while (in.Take(b)) {
      if (b == kEsc) {
        if (!Escape(in)) return false;
      } else if (b < 32 || b == 127) {
        Control(b);
      } else {
        Character(b);
      }
    }
    return true;
  }

 private:
  // The unit of ESC 3 and ESC J.
  double FeedUnit() const { return kInch / (ninePins_ ? 216 : 180); }

  bool Escape(Input& in) {
    std::uint8_t c = 0, n = 0;
    int count = 0;
    if (!in.Take(c)) return false;
    switch (c) {
      case '*':
        return in.Take(n) && in.Word(count) && BitImage(in, n, count);
      case 'K':
        return in.Word(count) && BitImage(in, 0, count);
      case 'L':
        return in.Word(count) && BitImage(in, 1, count);
      case 'Y':
        return in.Word(count) && BitImage(in, 2, count);
      case 'Z':
        return in.Word(count) && BitImage(in, 3, count);
      case '^':
        return in.Take(n) && in.Word(count) && NineDotImage(in, n, count);
      case '$':
        return in.Word(count) && (MoveX(count * kInch / 60), true);
      case '\\':
        if (!in.Word(count)) return false;
        MoveX(x_ + static_cast<std::int16_t>(count) * kInch / (ninePins_ ? 120 : 180));
        return true;
      case '(':
        return in.Skip(1) && in.Word(count) && in.Skip(static_cast<std::size_t>(count));
      case 'D':
        return in.SkipToNul(32);
      case 'B':
        return in.SkipToNul(16);
      case 'b':
        return in.Skip(1) && in.SkipToNul(16);
      case 'C':
        return in.Take(n) && (n != 0 || in.Skip(1));
      case ':':
      case 'X':
        return in.Skip(3);
      case '?':
      case 'e':
      case 'f':
      case 'c':
        return in.Skip(2);
      case '0':
        lineSpacing_ = kInch / 8;
        return true;
      case '1':
        lineSpacing_ = 7 * kInch / 72;
        return true;
      case '2':
        lineSpacing_ = kLine;
        return true;
      case '@':
        lineSpacing_ = kLine;
        x_ = 0;
        return true;
      default:
        break;
    }
    if (kNoParameter.find(static_cast<char>(c)) != std::string_view::npos) return true;
    if (kOneParameter.find(static_cast<char>(c)) == std::string_view::npos || !in.Take(n))
      return false;
    switch (c) {
      case '3':
        lineSpacing_ = n * FeedUnit();
        break;
      case 'A':
        lineSpacing_ = n * kInch / (ninePins_ ? 72 : 60);
        break;
      case '+':
        lineSpacing_ = n * kInch / 360;
        break;
      case 'J':
        y_ += n * FeedUnit();
        break;
      case 'j':
        MoveY(y_ - n * FeedUnit());
        break;
      default:
        break;  // type styles and other settings that do not move the paper
    }
    return true;
  }

  std::optional<Density> DensityOf(int mode) const {
    const std::span<const Density> table =
        ninePins_ ? std::span<const Density>(kNinePinDensities) : kTwentyFourPinDensities;
    for (const Density& d : table)
      if (d.mode == mode) return d;
    return std::nullopt;
  }

  bool BitImage(Input& in, int mode, int columns) {
    const auto density = DensityOf(mode);
    if (!density) return false;
    const int bytesPerColumn = density->dots / 8;
    const auto data = in.TakeSpan(static_cast<std::size_t>(columns) * bytesPerColumn);
    if (!data) return false;
    const double dpiY = density->dots == 24 ? 180 : ninePins_ ? 72 : 60;
    PrintColumns(*data, columns, bytesPerColumn, density->dots, density->dpi, dpiY);
    return true;
  }

  // The 9-needle image: two bytes a column, the ninth needle in bit 7 of the second.
  bool NineDotImage(Input& in, int mode, int columns) {
    if (!ninePins_ || mode > 1) return false;
    const auto data = in.TakeSpan(static_cast<std::size_t>(columns) * 2);
    if (!data) return false;
    PrintColumns(*data, columns, 2, 9, mode == 0 ? 60 : 120, 72);
    return true;
  }

  // Columns of needle dots, needle 0 in bit 7 of a column's first byte, printed at the
  // carriage; the carriage moves past them, the paper stays.
  void PrintColumns(std::span<const std::uint8_t> data, int columns, int bytesPerColumn, int dots,
                    double dpiX, double dpiY) {
    if (columns == 0) return;
    y_ = pages_.Fit(y_, dots * kInch / dpiY);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(columns + 7) / 8);
    for (int needle = 0; needle < dots; ++needle) {
      std::fill(row.begin(), row.end(), std::uint8_t{0});
      const auto mask = static_cast<std::uint8_t>(0x80 >> (needle % 8));
      for (int c = 0; c < columns; ++c) {
        if (data[static_cast<std::size_t>(c) * bytesPerColumn + needle / 8] & mask)
          row[static_cast<std::size_t>(c) / 8] |= static_cast<std::uint8_t>(0x80 >> (c % 8));
      }
      pages_.DotRow(x_, y_ + needle * kInch / dpiY, dpiX, dpiY, columns, row);
    }
    x_ += columns * kInch / dpiX;
  }

  bool ninePins_;
};

}  // namespace

std::optional<RenderedJob> RenderPrinterJob(std::span<const std::uint8_t> job,
                                            PrinterLanguage language) {
  PdfDocument pdf;
  Input in(job);
  RenderedJob rendered;
  if (language == PrinterLanguage::kPcl) {
    PclPrinter printer(pdf);
    rendered.complete = printer.Run(in);
    printer.Finish();
  } else {
    EscPPrinter printer(pdf, language == PrinterLanguage::kEscP9);
    rendered.complete = printer.Run(in);
    printer.Finish();
  }
  auto bytes = pdf.Bytes();
  if (!bytes) return std::nullopt;
  rendered.pdf = std::move(*bytes);
  return rendered;
}

}  // namespace vdx::platform
