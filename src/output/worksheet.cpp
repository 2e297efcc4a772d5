/*
 * Lays out a graph and its curve discussion on one A4 PDF page, or the graph alone as an SVG
 * document. RecordingPlotView is a copy of the plot view that gathers the points passing through
 * PlotTo into coloured paths while it draws; Drawing then bundles these with the ranges and
 * options, so it must be called after the curves are drawn. DrawGraph turns that bundle into
 * strokes, fills and labels, using GraphMap for positions and a Canvas for output, so both formats
 * share one layout. The PDF adds the title lines above the graph and the discussion below it.
 */
#include "output/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>

#include "platform/codepage.h"
#include "platform/graphics_device.h"
#include "platform/pdf.h"
#include "toolkit/stream.h"

namespace vdx::output {

namespace {

using platform::PdfDocument;
using platform::PdfFont;
using platform::PdfPoint;

constexpr double kMargin = 42;
constexpr double kTitleSize = 14;
constexpr double kSubtitleSize = 10;
// The graph starts at 84, below the title's baseline at 56 and the subtitle's at 72.
constexpr double kGraphTop = kMargin + 42;
constexpr double kSvgWidth = 600;
constexpr double kLabelSize = 7;
constexpr double kTick = 2.5;
constexpr double kArrowLength = 8, kArrowHalfWidth = 2.5;
constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kFrame = 0x808080;
constexpr std::uint32_t kGridInk = 0xC0C0C0;
constexpr int kWhite = 15;

// The screen colour as the paper shows it; black and white curves print black.
std::uint32_t PaperColour(int colour) {
  if (colour <= 0 || colour >= kWhite) return kInk;
  const platform::GraphicsDevice& device = platform::Device();
  // Two lookups, as on the screen: the palette register of the colour selects the DAC entry that
  // holds its red, green and blue. The result follows the palette in force at the time of the
  // call.
  return platform::Rgb24(device.DacEntry(device.PaletteRegister(colour)));
}

enum class Align { kLeft, kCentre, kRight };

// What the graph is drawn with, on a PDF page or into an SVG document; positions in points
// from the top left corner. Invariant: clips nest, each begun one ended.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void Stroke(std::span<const PdfPoint> path, std::uint32_t rgb, double width) = 0;
  virtual void Fill(std::span<const PdfPoint> polygon, std::uint32_t rgb) = 0;
  virtual void Label(double x, double baseline, std::string_view cp437, Align align) = 0;
  virtual void BeginClip(const PageBox& box) = 0;
  virtual void EndClip() = 0;
};

platform::PdfColour PdfRgb(std::uint32_t rgb) {
  // Takes the channels from 0..255 to 0..1: 0x808080 gives 128 / 255, about 0.502, three times.
  return {(rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// Invariant: draws on the document's newest page.
class PdfCanvas : public Canvas {
 public:
  // Keeps a reference, so the document must outlive the canvas, and its page must be begun before
  // anything is drawn.
  explicit PdfCanvas(PdfDocument& pdf) : pdf_(pdf) {}
  void Stroke(std::span<const PdfPoint> path, std::uint32_t rgb, double width) override {
    pdf_.Stroke(path, PdfRgb(rgb), width);
  }
  void Fill(std::span<const PdfPoint> polygon, std::uint32_t rgb) override {
    pdf_.Fill(polygon, PdfRgb(rgb));
  }
  void Label(double x, double baseline, std::string_view cp437, Align align) override {
    const double width = pdf_.TextWidth(kLabelSize, PdfFont::kHelvetica, cp437);
    // Text is placed by its left end, so the alignment becomes a shift: a centred label 20 wide at
    // x = 100 starts at 90.
    const double shift = align == Align::kLeft ? 0 : align == Align::kCentre ? width / 2 : width;
    pdf_.Text(x - shift, baseline, kLabelSize, PdfFont::kHelvetica, cp437);
  }
  void BeginClip(const PageBox& b) override {
    pdf_.BeginClip(b.x, b.y, b.x + b.width, b.y + b.height);
  }
  void EndClip() override { pdf_.EndClip(); }

 private:
  PdfDocument& pdf_;
};

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string Colour(std::uint32_t rgb) {
  char text[8];
  // The mask holds the number to six digits, which with the # and the terminator fill the eight
  // bytes exactly.
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

// Pairs in the form "1.00,2.00 3.00,4.00"; no points give an empty string.
std::string SvgPoints(std::span<const PdfPoint> points) {
  std::string text;
  for (const PdfPoint& p : points) text += Number(p.x) + "," + Number(p.y) + " ";
  if (!text.empty()) text.pop_back();
  return text;
}

// Covers what element text needs; quotes pass unchanged, so the result is not fit for an attribute
// value. Going byte by byte is sound because UTF-8 never uses these ASCII values inside a longer
// character.
std::string SvgEscaped(std::string_view utf8) {
  std::string text;
  for (const char c : utf8) {
    if (c == '<')
      text += "&lt;";
    else if (c == '>')
      text += "&gt;";
    else if (c == '&')
      text += "&amp;";
    else
      text.push_back(c);
  }
  return text;
}

// Invariant: body_ holds whole SVG elements, in drawing order.
class SvgCanvas : public Canvas {
 public:
  void Stroke(std::span<const PdfPoint> path, std::uint32_t rgb, double width) override {
    // Without fill="none" a viewer would fill the area under the curve, as SVG shapes are black
    // inside by default.
    body_ += "<polyline fill=\"none\" stroke-linejoin=\"round\" stroke=\"" + Colour(rgb) +
             "\" stroke-width=\"" + Number(width) + "\" points=\"" + SvgPoints(path) + "\"/>\n";
  }
  void Fill(std::span<const PdfPoint> polygon, std::uint32_t rgb) override {
    body_ += "<polygon fill=\"" + Colour(rgb) + "\" points=\"" + SvgPoints(polygon) + "\"/>\n";
  }
  void Label(double x, double baseline, std::string_view cp437, Align align) override {
    const char* anchor = align == Align::kLeft     ? "start"
                         : align == Align::kCentre ? "middle"
                                                   : "end";
    // The viewer aligns the text itself through text-anchor, so no width is measured here.
    body_ += "<text x=\"" + Number(x) + "\" y=\"" + Number(baseline) + "\" text-anchor=\"" +
             anchor + "\">" + SvgEscaped(platform::Cp437ToUtf8(cp437)) + "</text>\n";
  }
  void BeginClip(const PageBox& b) override {
    // Opens a group that EndClip must close, or the document is not well formed. The id is fixed,
    // which suits the single clip that DrawGraph makes per document.
    body_ += "<clipPath id=\"graph\"><rect x=\"" + Number(b.x) + "\" y=\"" + Number(b.y) +
             "\" width=\"" + Number(b.width) + "\" height=\"" + Number(b.height) +
             "\"/></clipPath>\n<g clip-path=\"url(#graph)\">\n";
  }
  void EndClip() override { body_ += "</g>\n"; }

  // Wraps the body collected so far and leaves it unchanged. The white rectangle comes first so
  // that it lies beneath the graph; font and size sit on the outer group, so labels need not
  // repeat them.
  std::string Document(double width, double height) const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           Number(width) + "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(width) +
           " " + Number(height) +
           "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n"
           "<g font-family=\"Helvetica, Arial, sans-serif\" font-size=\"" +
           Number(kLabelSize) + "\">\n" + body_ + "</g>\n</svg>\n";
  }

 private:
  std::string body_;
};

// The whole multiples k * step inside low..high, at most kMaxMarks of them.
std::vector<double> Multiples(double low, double high, double step) {
  std::vector<double> values;
  // Written as negations so that a NaN step or bound also gives no values.
  if (!(step > 0) || !(low <= high)) return values;
  // Each value is a product, not a running sum, so rounding errors do not pile up. The small
  // tolerance keeps a multiple that lands a hair outside: with 0..0.3 and step 0.1, 3 * 0.1 is
  // slightly above 0.3 but still counts. From -2.5 to 1.2 with step 1 the values are -2, -1, 0 and
  // 1.
  for (double k = std::ceil(low / step - 1e-9);
       k * step <= high + step * 1e-9 && values.size() < plot::PlotView::kMaxMarks; ++k)
    values.push_back(k * step);
  return values;
}

// The graph's world mapped onto a box of the page, y growing downward. Invariant: the
// coordinate system is ordered (min below max), as the plot view keeps it.
class GraphMap {
 public:
  GraphMap(const plot::RangeRecord& c, const PageBox& box)
      : minx_(c.minx.Value()),
        maxx_(c.maxx.Value()),
        miny_(c.miny.Value()),
        maxy_(c.maxy.Value()),
        box_(box) {}
  // Linear, and not cut to the box: with -5..5 on a box at 42 of width 500, x = 0 lands at 292 and
  // x = 6 at 592, beyond the right edge. Equal bounds would divide by zero.
  double X(double x) const { return box_.x + (x - minx_) / (maxx_ - minx_) * box_.width; }
  // Measured down from maxy, which turns the upward world axis into the page's downward one.
  double Y(double y) const { return box_.y + (maxy_ - y) / (maxy_ - miny_) * box_.height; }
  PdfPoint At(double x, double y) const { return {X(x), Y(y)}; }
  // The comparisons are strict: a zero line that falls on the border draws no axis, since the
  // frame is already there.
  bool HasXAxis() const { return miny_ < 0 && 0 < maxy_; }
  bool HasYAxis() const { return minx_ < 0 && 0 < maxx_; }
  double Left() const { return box_.x; }
  double Right() const { return box_.x + box_.width; }
  double Top() const { return box_.y; }
  double Bottom() const { return box_.y + box_.height; }

 private:
  double minx_, maxx_, miny_, maxy_;
  PageBox box_;
};

// The values along one axis where marks go: inside the coordinate system and the marks'
// (or labels') range, short of the arrow head.
std::vector<double> AxisValues(double coordLow, double coordHigh, plot::Real6 rangeLow,
                               plot::Real6 rangeHigh, plot::Real6 step) {
  // Ranges that do not overlap leave the low end above the high one, for which Multiples returns
  // nothing.
  return Multiples(std::max(coordLow, rangeLow.Value()), std::min(coordHigh, rangeHigh.Value()),
                   step.Value());
}

// The grid follows the range and step of the marks, not those of the labels, so its lines meet the
// ticks.
void DrawGrid(Canvas& canvas, const GraphDrawing& g, const GraphMap& map) {
  const plot::RangeRecord& c = g.coords;
  for (const double x :
       AxisValues(c.minx.Value(), c.maxx.Value(), g.marks.minx, g.marks.maxx, g.marks.stepx)) {
    const PdfPoint line[] = {{map.X(x), map.Top()}, {map.X(x), map.Bottom()}};
    canvas.Stroke(line, kGridInk, 0.3);
  }
  for (const double y :
       AxisValues(c.miny.Value(), c.maxy.Value(), g.marks.miny, g.marks.maxy, g.marks.stepy)) {
    const PdfPoint line[] = {{map.Left(), map.Y(y)}, {map.Right(), map.Y(y)}};
    canvas.Stroke(line, kGridInk, 0.3);
  }
}

void DrawAxes(Canvas& canvas, const GraphDrawing& g, const GraphMap& map) {
  const plot::RangeRecord& c = g.coords;
  // Either value lies outside the box when its axis is out of view, so each is used only under the
  // matching HasXAxis or HasYAxis test.
  const double ox = map.X(0), oy = map.Y(0);
  if (map.HasXAxis()) {
    const double tip = map.Right() - 2;
    // The shaft ends halfway into the arrow head, which hides its blunt end. With the right edge
    // at 542 the tip is at 540, the shaft stops at 536 and the head begins at 532.
    const PdfPoint axis[] = {{map.Left(), oy}, {tip - kArrowLength / 2, oy}};
    const PdfPoint head[] = {{tip, oy},
                             {tip - kArrowLength, oy - kArrowHalfWidth},
                             {tip - kArrowLength, oy + kArrowHalfWidth}};
    canvas.Stroke(axis, kInk, 0.6);
    canvas.Fill(head, kInk);
    for (const double x :
         AxisValues(c.minx.Value(), c.maxx.Value(), g.marks.minx, g.marks.maxx, g.marks.stepx)) {
      // Leaves out a tick that would touch the arrow head or stand less than a point before it.
      if (map.X(x) > tip - kArrowLength - 1) continue;
      const PdfPoint tick[] = {{map.X(x), oy - kTick}, {map.X(x), oy + kTick}};
      canvas.Stroke(tick, kInk, 0.5);
    }
  }
  if (map.HasYAxis()) {
    // The same arrow turned upward: as y grows downward, the tip has the smallest y and the tests
    // against it are reversed.
    const double tip = map.Top() + 2;
    const PdfPoint axis[] = {{ox, map.Bottom()}, {ox, tip + kArrowLength / 2}};
    const PdfPoint head[] = {{ox, tip},
                             {ox - kArrowHalfWidth, tip + kArrowLength},
                             {ox + kArrowHalfWidth, tip + kArrowLength}};
    canvas.Stroke(axis, kInk, 0.6);
    canvas.Fill(head, kInk);
    for (const double y :
         AxisValues(c.miny.Value(), c.maxy.Value(), g.marks.miny, g.marks.maxy, g.marks.stepy)) {
      if (map.Y(y) < tip + kArrowLength + 1) continue;
      const PdfPoint tick[] = {{ox - kTick, map.Y(y)}, {ox + kTick, map.Y(y)}};
      canvas.Stroke(tick, kInk, 0.5);
    }
  }
}

void DrawLabels(Canvas& canvas, const GraphDrawing& g, const GraphMap& map) {
  const plot::RangeRecord& c = g.coords;
  const double ox = map.X(0), oy = map.Y(0);
  if (map.HasXAxis()) {
    for (const double x :
         AxisValues(c.minx.Value(), c.maxx.Value(), g.labels.minx, g.labels.maxx, g.labels.stepx)) {
      // Zero is exact here, being 0 * step, and is skipped because the other axis may cross there.
      // The second test keeps labels clear of the arrow head.
      if (x == 0 || map.X(x) > map.Right() - kArrowLength - 4) continue;
      // The baseline is 10.5 below the axis: the tick, the height of the text and one point of
      // space.
      canvas.Label(map.X(x), oy + kTick + kLabelSize + 1, plot::CutDecimals(x, 2), Align::kCentre);
    }
  }
  if (map.HasYAxis()) {
    for (const double y :
         AxisValues(c.miny.Value(), c.maxy.Value(), g.labels.miny, g.labels.maxy, g.labels.stepy)) {
      if (y == 0 || map.Y(y) < map.Top() + kArrowLength + 4) continue;
      // Text stands on its baseline, so a third of the size downward brings the digits level with
      // the tick.
      canvas.Label(ox - kTick - 2, map.Y(y) + kLabelSize / 3, plot::CutDecimals(y, 2),
                   Align::kRight);
    }
  }
}

void DrawCurves(Canvas& canvas, const GraphDrawing& g, const GraphMap& map, const PageBox& box) {
  // Curve points may lie outside the coordinate system; the clip keeps their lines from running
  // over the rest of the page.
  canvas.BeginClip(box);
  std::vector<PdfPoint> points;
  for (const GraphPath& path : g.paths) {
    points.clear();
    for (const plot::UserPoint& p : path.points) points.push_back(map.At(p.x.Value(), p.y.Value()));
    // A path of one point has no length to stroke, so it becomes a filled square of one point's
    // width.
    if (points.size() == 1) {
      const PdfPoint& p = points[0];
      const PdfPoint dot[] = {{p.x - 0.5, p.y - 0.5},
                              {p.x + 0.5, p.y - 0.5},
                              {p.x + 0.5, p.y + 0.5},
                              {p.x - 0.5, p.y + 0.5}};
      canvas.Fill(dot, path.rgb);
    } else {
      canvas.Stroke(points, path.rgb, 0.9);
    }
  }
  canvas.EndClip();
}

// The order is from back to front: grid, frame, axes, labels, curves. Later parts cover earlier
// ones, so the curves stay unbroken.
void DrawGraph(Canvas& canvas, const GraphDrawing& g, const PageBox& box) {
  const GraphMap map(g.coords, box);
  if (g.grid) DrawGrid(canvas, g, map);
  const PdfPoint frame[] = {{map.Left(), map.Top()},
                            {map.Right(), map.Top()},
                            {map.Right(), map.Bottom()},
                            {map.Left(), map.Bottom()},
                            {map.Left(), map.Top()}};
  canvas.Stroke(frame, kFrame, 0.5);
  DrawAxes(canvas, g, map);
  if (g.labelled) DrawLabels(canvas, g, map);
  DrawCurves(canvas, g, map, box);
}

bool IsRule(const formula::Text255& line) {
  const std::string_view text = line.view();
  return !text.empty() && text.find_first_not_of('-') == std::string_view::npos;
}

struct SheetLine {
  std::string text;
  bool heading = false;
};

// The discussion as it is read: the derivatives, then each section's title and results,
// without the printer's empty lines and rules.
std::vector<SheetLine> DiscussionLines(const std::vector<formula::Text255>& header,
                                       const std::vector<std::vector<formula::Text255>>& sections) {
  std::vector<SheetLine> lines;
  // The first two header lines are skipped, as WorksheetPdf sets them above the graph.
  for (std::size_t i = 2; i < header.size(); ++i)
    if (!header[i].empty()) lines.push_back({header[i].str(), false});
  for (const auto& section : sections) {
    bool titled = false;
    for (const formula::Text255& line : section) {
      if (line.empty() || IsRule(line)) continue;
      // A spacer goes before a section's title unless it would open the list. Since it waits for a
      // line worth printing, a section of empty lines and rules adds nothing.
      if (!lines.empty() && !titled) lines.push_back({"", false});
      lines.push_back({line.str(), !titled});
      titled = true;
    }
  }
  return lines;
}

// Leading is the distance from one baseline to the next; the font size is 0.82 of it.
constexpr double kLargestLeading = 11.5;
constexpr double kSmallestLeading = 7;
constexpr int kMostColumns = 4;
constexpr double kCourierWidth = 0.6;  // of the font size

// The discussion in the rest of the page below top: in as few columns as let its lines stand
// at a readable size; lines beyond even the last column are left out.
void WriteDiscussion(PdfDocument& pdf, const std::vector<SheetLine>& lines, double top) {
  const double room = PdfDocument::kA4Height - kMargin - top;
  const double fullWidth = PdfDocument::kA4Width - 2 * kMargin;
  // At least one, so that an empty discussion still gives a usable line count per column.
  const auto count = static_cast<double>(std::max<std::size_t>(lines.size(), 1));
  // Adds columns until the lines fit at the smallest leading. With a room of 300, 100 lines need
  // 700 in one column, 350 in two and 238 in three, so three are used.
  int columns = 1;
  while (columns < kMostColumns && std::ceil(count / columns) * kSmallestLeading > room) ++columns;
  // Normally an even share of the lines, 34 in that example, but no more than the height holds.
  // 200 lines would need 50 in each of four columns where 42 fit, so 168 are printed.
  const auto perColumn = static_cast<std::size_t>(
      std::max(1.0, std::min(std::ceil(count / columns), std::floor(room / kSmallestLeading))));
  std::size_t longest = 1;
  for (const SheetLine& line : lines) longest = std::max(longest, line.text.size());
  const double width = fullWidth / columns - 8;
  // The tightest of three limits: the largest leading, the height per line, and the leading at
  // which the longest line still fits its column in Courier. A width of 240 and 60 characters
  // allow a size of 6.67, hence a leading of 8.13.
  const double leading = std::min({kLargestLeading, room / static_cast<double>(perColumn),
                                   width / (kCourierWidth * static_cast<double>(longest)) / 0.82});
  const double size = leading * 0.82;
  for (std::size_t i = 0; i < lines.size() && i < perColumn * columns; ++i) {
    const SheetLine& line = lines[i];
    // Columns fill from top to bottom, then left to right: with 34 per column, index 40 is row 6
    // of the second column.
    const double x = kMargin + static_cast<double>(i / perColumn) * (fullWidth / columns);
    const double baseline = top + static_cast<double>(i % perColumn) * leading;
    pdf.Text(x, baseline, line.heading ? size + 1 : size,
             line.heading ? PdfFont::kHelveticaBold : PdfFont::kCourier, line.text);
  }
}

}  // namespace

// Copies by storing the graph and reading it back, so drawing and recording on the result leave
// the original untouched. Whatever Store does not write is not carried over.
std::unique_ptr<RecordingPlotView> RecordingPlotView::Copy(const plot::PlotView& graph) {
  toolkit::ObjectStream stored;
  graph.Store(stored);
  toolkit::ObjectStream copy(stored.Bytes());
  return std::make_unique<RecordingPlotView>(copy);
}

void RecordingPlotView::DrawFormula(formula::Formula& f) {
  // Recording is on just while the base class draws, so points plotted at other times leave no
  // path.
  recording_ = true;
  PlotView::DrawFormula(f);
  recording_ = false;
}

void RecordingPlotView::DrawPoints() {
  recording_ = true;
  PlotView::DrawPoints();
  recording_ = false;
}

void RecordingPlotView::PlotTo(plot::Real6 x, plot::Real6 y, int colour) {
  // Must be read before the base call, which may change the pen: it tells whether this point
  // continues a line.
  const bool joined = !PenUp() && ConnectPoints();
  PlotView::PlotTo(x, y, colour);
  if (!recording_ || PenUp()) return;
  // The line takes the drawing colour, which a family changes from curve to curve.
  const std::uint32_t rgb = PaperColour(platform::Device().CurrentColor());
  // A break in the line starts a new path, and so does the first recorded point, even when the pen
  // was already down.
  if (!joined || paths_.empty()) {
    paths_.push_back({rgb, {}});
  } else if (paths_.back().rgb != rgb) {
    // The new colour starts at the last point of the old one, or a gap would show. Red A, B
    // followed by blue C gives the paths A, B and B, C. That last point exists because every new
    // path gets a point at once.
    paths_.push_back({rgb, {paths_.back().points.back()}});
  }
  paths_.back().points.push_back({x, y});
}

GraphDrawing RecordingPlotView::Drawing() const {
  GraphDrawing g;
  g.coords = Coords();
  GetMarksRange(g.marks);
  GetLabelsRange(g.labels);
  g.grid = ShowGrid();
  g.labelled = ShowLabels();
  // Height over width of the view on the screen, so the page keeps its proportions; the lower
  // bound of 1 avoids dividing by zero.
  g.aspect = static_cast<double>(Y2 - Y1) / std::max(X2 - X1, 1);
  // The points stay in world coordinates, so one drawing can be scaled to either output.
  g.paths = paths_;
  return g;
}

PageBox WorksheetGraphBox(const GraphDrawing& graph) {
  const double width = PdfDocument::kA4Width - 2 * kMargin;
  return {kMargin, kGraphTop, width, width * graph.aspect};
}

std::optional<std::vector<std::uint8_t>> WorksheetPdf(
    const std::vector<formula::Text255>& header,
    const std::vector<std::vector<formula::Text255>>& sections, const GraphDrawing& graph) {
  PdfDocument pdf;
  // The page must exist before the title and the canvas draw on it.
  pdf.NewPage();
  if (!header.empty())
    pdf.Text(kMargin, kMargin + kTitleSize, kTitleSize, PdfFont::kHelveticaBold, header[0].view());
  if (header.size() > 1)
    pdf.Text(kMargin, kMargin + kTitleSize + 16, kSubtitleSize, PdfFont::kHelvetica,
             header[1].view());
  const PageBox box = WorksheetGraphBox(graph);
  PdfCanvas canvas(pdf);
  DrawGraph(canvas, graph, box);
  // The discussion's first baseline is 24 below the graph, so a taller graph leaves it less room.
  WriteDiscussion(pdf, DiscussionLines(header, sections), box.y + box.height + 24);
  return pdf.Bytes();
}

std::string GraphSvg(const GraphDrawing& graph) {
  SvgCanvas canvas;
  // The box is the whole document, without a margin: an aspect of 0.5 gives 600 by 300.
  const PageBox box{0, 0, kSvgWidth, kSvgWidth * graph.aspect};
  DrawGraph(canvas, graph, box);
  return canvas.Document(box.width, box.height);
}

}  // namespace vdx::output
