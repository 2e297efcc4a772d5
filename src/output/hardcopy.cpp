#include "output/hardcopy.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "output/printer_output.h"
#include "output/printer_settings.h"
#include "platform/graphics_device.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "plot/plot_view.h"
#include "toolkit/toolkit_state.h"

namespace vdx::output {

namespace {

using formula::Real6;
using platform::Device;
using platform::GraphicsDevice;
using plot::RoundToInt;

constexpr char kEsc = 27;

struct Rect {
  int x1, y1, x2, y2;
};

std::optional<Rect> OnScreen(int x1, int y1, int x2, int y2) {
  const Rect r{std::max(x1, 0), std::max(y1, 0), std::min(x2, GraphicsDevice::kWidth - 1),
               std::min(y2, GraphicsDevice::kHeight - 1)};
  if (r.x1 > r.x2 || r.y1 > r.y2) return std::nullopt;
  return r;
}

// Rows of the picture with the bit planes of each row ORed into one: a set bit is a pixel
// of a colour other than 0. Invariant: bytes holds rows * bytesPerRow bytes.
struct MergedRows {
  int bytesPerRow = 0;
  int rows = 0;
  std::vector<std::uint8_t> bytes;

  const std::uint8_t* Row(int row) const {
    return bytes.data() + static_cast<std::size_t>(row) * bytesPerRow;
  }
};

// Screen rows y1..y2 (absolute, y1 <= y2) from x1 to x2, read as saved image blocks.
MergedRows ReadMergedRows(int x1, int y1, int x2, int y2) {
  const GraphicsDevice& device = Device();
  const platform::ClipView view = device.CurrentClipView();
  const int rx1 = x1 - view.x1, ry1 = y1 - view.y1, rx2 = x2 - view.x1, ry2 = y2 - view.y1;
  std::vector<std::uint8_t> block(device.SaveRectSize(rx1, ry1, rx2, ry2));
  device.SaveRect(rx1, ry1, rx2, ry2, block);
  MergedRows merged;
  merged.bytesPerRow = (x2 - x1) / 8 + 1;
  merged.rows = y2 - y1 + 1;
  merged.bytes.assign(static_cast<std::size_t>(merged.rows) * merged.bytesPerRow, 0);
  const int planes = device.MaxColor() > 1 ? 4 : 1;
  const std::uint8_t* source = block.data() + GraphicsDevice::kSaveHeaderBytes;
  for (int row = 0; row < merged.rows; ++row) {
    std::uint8_t* target = merged.bytes.data() + static_cast<std::size_t>(row) * merged.bytesPerRow;
    for (int plane = 0; plane < 4; ++plane) {
      for (int i = 0; i < merged.bytesPerRow; ++i, ++source) {
        if (plane < planes) target[i] |= *source;
      }
    }
  }
  return merged;
}

// The row's bytes reach to whole bytes on both sides: the pixels beside the rectangle
// print white, so the page around the graph does not print as bars.
void BlankBeside(std::vector<std::uint8_t>& row, int left, int x1, int x2) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    const int first = left + 8 * static_cast<int>(i);
    for (int bit = 0; bit < 8; ++bit) {
      if (first + bit < x1 || first + bit > x2) row[i] &= static_cast<std::uint8_t>(~(0x80 >> bit));
    }
  }
}

HardcopyResult Finish(PrinterOutput& out, HardcopyResult result) {
  return out.Close() ? result : HardcopyResult::OutputFailed;
}

std::string CountBytes(int count) {
  return {static_cast<char>(count % 256), static_cast<char>(count / 256)};
}

// Screen rows as the needles of one pass see them. Invariant: dots holds rows * width
// entries; reads outside the band are blank.
class DotBand {
 public:
  DotBand(const MergedRows& source, int width, int rows)
      : width_(width), rows_(rows), dots_(static_cast<std::size_t>(width) * rows, 0) {
    for (int r = 0; r < std::min(rows, source.rows); ++r) {
      for (int x = 0; x < width; ++x) {
        dots_[Index(r, x)] = (source.Row(r)[x / 8] >> (7 - x % 8)) & 1;
      }
    }
  }
  bool At(int row, int x) const {
    return row >= 0 && row < rows_ && x >= 0 && x < width_ && dots_[Index(row, x)];
  }
  // ORs rows from + 1 .. to - 1 into row from.
  void FoldRows(int from, int to) {
    for (int r = from + 1; r < std::min(to, rows_); ++r) {
      for (int x = 0; x < width_; ++x) dots_[Index(from, x)] |= dots_[Index(r, x)];
    }
  }
  // ORs pixels from + 1 .. to - 1 of the row into pixel from.
  void FoldPixels(int row, int from, int to) {
    if (row < 0 || row >= rows_ || from < 0 || from >= width_) return;
    for (int x = from + 1; x < std::min(to, width_); ++x) {
      dots_[Index(row, from)] |= dots_[Index(row, x)];
    }
  }

 private:
  std::size_t Index(int row, int x) const { return static_cast<std::size_t>(row) * width_ + x; }
  int width_, rows_;
  std::vector<std::uint8_t> dots_;
};

struct NeedlePrinter {
  int needles;
  Real6 smallestStretchY;
  Real6 columnsPerStretch;  // StretchX is divided by it
  int maxColumns;
  std::string_view graphicsCommand;
  platform::PrinterLanguage language;
};

const NeedlePrinter& TwentyFourPins() {
  static const NeedlePrinter printer{24,   Real6(1) / Real6(6), Real6(1),
                                     1440, "\x1b*\x27",         platform::PrinterLanguage::kEscP24};
  return printer;
}

const NeedlePrinter& NinePins() {
  static const NeedlePrinter printer{
      8, Real6(1) / Real6(8), Real6(0.3), 1920, "\x1bZ", platform::PrinterLanguage::kEscP9};
  return printer;
}

// The layout every pass shares: which band row each needle prints and which pixel each
// column prints (one more entry, where the last column's pixels end).
struct NeedleLayout {
  Real6 sx, sy;
  int columns = 0;
  std::vector<int> needleRow;
  std::vector<int> columnPixel;
};

NeedleLayout Layout(const NeedlePrinter& printer, Real6 stretchX, Real6 stretchY, int width) {
  const platform::Aspect aspect = Device().AspectRatio();
  NeedleLayout layout;
  // A vertical factor beyond one pass per screen row would never reach the end.
  layout.sy = std::clamp(stretchY * Real6(aspect.y) / Real6(aspect.x), printer.smallestStretchY,
                         Real6(printer.needles));
  layout.sx = stretchX / printer.columnsPerStretch;
  layout.columns = std::clamp(RoundToInt(Real6(width) * layout.sx), 0, printer.maxColumns);
  for (int j = 0; j < printer.needles; ++j) {
    layout.needleRow.push_back(RoundToInt(Real6(j) / layout.sy));
  }
  if (layout.columns > 0) {
    for (int c = 0; c <= layout.columns; ++c) {
      layout.columnPixel.push_back(RoundToInt(Real6(c) / layout.sx));
    }
  }
  return layout;
}

// A shrunk picture keeps the rows and pixels that no needle or column prints by folding
// them into the ones that are printed.
void FoldUnprinted(const NeedleLayout& layout, int bandRows, DotBand& band) {
  const int needles = static_cast<int>(layout.needleRow.size());
  if (layout.sy < Real6(1)) {
    for (int k = 1; k <= needles; ++k) {
      band.FoldRows(layout.needleRow[k - 1], k < needles ? layout.needleRow[k] : bandRows);
    }
  }
  if (layout.sx < Real6(1)) {
    for (int k = 1; k <= layout.columns; ++k) {
      for (int row : layout.needleRow) {
        band.FoldPixels(row, layout.columnPixel[k - 1], layout.columnPixel[k]);
      }
    }
  }
}

// Column after column, needle 0 in bit 7 of the column's first byte.
std::vector<std::uint8_t> PassBytes(const NeedleLayout& layout, const DotBand& band) {
  const int needles = static_cast<int>(layout.needleRow.size());
  const int perColumn = needles / 8;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout.columns) * perColumn, 0);
  for (int c = 0; c < layout.columns; ++c) {
    for (int j = 0; j < needles; ++j) {
      if (band.At(layout.needleRow[j], layout.columnPixel[c])) {
        bytes[static_cast<std::size_t>(c) * perColumn + j / 8] |=
            static_cast<std::uint8_t>(0x80 >> (j % 8));
      }
    }
  }
  return bytes;
}

HardcopyResult NeedleHardcopy(const NeedlePrinter& printer, Real6 stretchX, Real6 stretchY, int x1,
                              int y1, int x2, int y2, std::string_view printerString,
                              const toolkit::PrinterCodes* codes) {
  const std::optional<Rect> rect = OnScreen(x1, y1, x2, y2);
  if (!rect) return HardcopyResult::NothingToPrint;
  PrinterOutput out;
  if (!out.Open(printerString, codes, printer.language)) return HardcopyResult::PortUnavailable;
  const int width = rect->x2 - rect->x1 + 1;
  const NeedleLayout layout = Layout(printer, stretchX, stretchY, width);
  const Real6 advance = Real6(printer.needles) / layout.sy;
  const std::string command = std::string(printer.graphicsCommand) + CountBytes(layout.columns);
  out.Write(std::string{kEsc, '3', 24});
  Real6 y = rect->y1;
  while (true) {
    const int m = RoundToInt(y);
    const Real6 nextY = y + advance;
    int bandRows = RoundToInt(advance);
    // Reaching down to the next pass, so that no row falls between two passes.
    if (layout.sy < Real6(1)) bandRows = std::max(bandRows, RoundToInt(nextY) - m);
    const int rows = std::max(bandRows, layout.needleRow.back() + 1);
    DotBand band(ReadMergedRows(rect->x1, m, rect->x2, std::min(m + bandRows - 1, rect->y2)), width,
                 rows);
    FoldUnprinted(layout, bandRows, band);
    out.Write(command);
    out.Write(PassBytes(layout, band));
    out.Write("\r\n");
    y = nextY;
    if (RoundToInt(y) > rect->y2) return Finish(out, HardcopyResult::Printed);
    if (platform::KeyWaiting()) return Finish(out, HardcopyResult::StoppedByKey);
  }
}

}  // namespace

const toolkit::PrinterCodes* ApplicationCodes() {
  const toolkit::Application* app = toolkit::Windowing().App;
  return app != nullptr ? app->Codes.get() : nullptr;
}

HardcopyResult HardcopyLaser(std::uint16_t resolution, int x1, int y1, int x2, int y2,
                             std::string_view printerString, const toolkit::PrinterCodes* codes) {
  const std::optional<Rect> rect = OnScreen(x1, y1, x2, y2);
  if (!rect) return HardcopyResult::NothingToPrint;
  PrinterOutput out;
  if (!out.Open(printerString, codes, platform::PrinterLanguage::kPcl))
    return HardcopyResult::PortUnavailable;
  const platform::Aspect aspect = Device().AspectRatio();
  const Real6 step = Real6(aspect.x) / Real6(aspect.y);
  const int left = rect->x1 - rect->x1 % 8;
  const int right = rect->x2 % 8 != 0 ? rect->x2 + 8 - rect->x2 % 8 : rect->x2;
  const int bytesPerRow = (right - left) / 8 + 1;
  const std::string rowCommand = std::string{' ', kEsc} + "*b" + std::to_string(bytesPerRow) + "W";
  out.Write(std::string{kEsc} + "*t" + std::to_string(resolution) + "R" + kEsc + "*r0A");
  Real6 y = rect->y1;
  do {
    const int row = RoundToInt(y);
    MergedRows merged = ReadMergedRows(left, row, right, row);
    BlankBeside(merged.bytes, left, rect->x1, rect->x2);
    // A byte 26 would end the job on a device opened as a text file.
    std::replace(merged.bytes.begin(), merged.bytes.end(), std::uint8_t{26}, std::uint8_t{0});
    out.Write(rowCommand);
    out.Write(merged.bytes);
    y += step;
  } while (RoundToInt(y) <= rect->y2);
  out.Write(std::string{kEsc} + "*rB\f");
  return Finish(out, HardcopyResult::Printed);
}

HardcopyResult Hardcopy24Pin(Real6 stretchX, Real6 stretchY, int x1, int y1, int x2, int y2,
                             std::string_view printerString, const toolkit::PrinterCodes* codes) {
  return NeedleHardcopy(TwentyFourPins(), stretchX, stretchY, x1, y1, x2, y2, printerString, codes);
}

HardcopyResult Hardcopy9Pin(Real6 stretchX, Real6 stretchY, int x1, int y1, int x2, int y2,
                            std::string_view printerString, const toolkit::PrinterCodes* codes) {
  return NeedleHardcopy(NinePins(), stretchX, stretchY, x1, y1, x2, y2, printerString, codes);
}

HardcopyResult HardcopyOfType(int type, std::uint16_t resolution, Real6 stretchX, Real6 stretchY,
                              int x1, int y1, int x2, int y2, std::string_view printerString,
                              const toolkit::PrinterCodes* codes) {
  switch (type) {
    case kLaserPrinter:
      return HardcopyLaser(resolution, x1, y1, x2, y2, printerString, codes);
    case k24PinPrinter:
      return Hardcopy24Pin(stretchX, stretchY, x1, y1, x2, y2, printerString, codes);
    default:
      return Hardcopy9Pin(stretchX, stretchY, x1, y1, x2, y2, printerString, codes);
  }
}

}  // namespace vdx::output
