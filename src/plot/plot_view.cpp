// PlotView: its making and streaming, the mapping to the screen, its ranges and settings.
#include "plot/plot_view.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "formula/state.h"
#include "plot/plot_state.h"
#include "toolkit/toolkit_state.h"

namespace vdx::plot {

namespace {

using formula::Formula;
using formula::Text255;
using toolkit::ObjectStream;

constexpr int kMarginLeft = 13;  // OffsetX: maxx falls 13 pixels left of x2
constexpr int kMarginTop = 4;    // OffsetY: maxy falls 4 pixels below y1
// World width is mapped onto the bounds less 32 pixels: 13 stay free right of maxx, which leaves
// minx at X1 + 19, where the x axis line starts.
constexpr int kSpareWidth = 32;
// In the same way maxy lies at Y1 + 4 and miny at Y2 - 12.
constexpr int kSpareHeight = 16;
constexpr std::uint16_t kCollectionDelta = 5;

// The order of the six values is the stored format; GetRange must read them in the same order.
void PutRange(ObjectStream& s, const RangeRecord& r) {
  for (Real6 v : {r.minx, r.miny, r.maxx, r.maxy, r.stepx, r.stepy}) s.PutReal6(v.Value());
}

RangeRecord GetRange(ObjectStream& s) {
  RangeRecord r;
  for (Real6* v : {&r.minx, &r.miny, &r.maxx, &r.maxy, &r.stepx, &r.stepy}) *v = s.GetReal6();
  return r;
}

void PutNode(ObjectStream& s, const Formula& f) {
  std::vector<std::uint8_t> bytes;
  f.StoreTo(bytes);
  for (std::uint8_t b : bytes) s.PutU8(b);
}

// The formula loader reads from its own view of the stream's unread tail, so the stream itself
// does not move while a tree is parsed.
std::unique_ptr<Formula> GetNode(ObjectStream& s) {
  if (!s.Ok()) return nullptr;
  const std::span<const std::uint8_t> all(s.Bytes());
  formula::ByteReader reader(all.subspan(all.size() - s.Remaining()));
  auto node = Formula::LoadFrom(reader);
  // Moves the stream past what the reader consumed; otherwise the next field would be read from
  // the start of the tree.
  for (std::size_t i = 0; i < reader.Position(); ++i) s.GetU8();
  if (!node) s.Fail();
  return node;
}

// What the program stores always spans an area; a stream whose system does not would leave
// the view without a scale.
bool SpansArea(const RangeRecord& c) {
  return c.minx < c.maxx && c.miny < c.maxy && std::isfinite((c.maxx - c.minx).Value()) &&
         std::isfinite((c.maxy - c.miny).Value());
}

}  // namespace

// Adding a half to a Real6 within kFar is exact (40 significant bits): the conversion's
// truncation then rounds as std::round does, without its call.
int RoundToInt(Real6 v) {
  constexpr double kFar = 1e9;
  // NaN passes through clamp unchanged, and converting it to int is undefined, so it is sorted out
  // first.
  if (std::isnan(v.Value())) return 0;
  const double near = std::clamp(v.Value(), -kFar, kFar);
  // The half takes the sign of the value: 2.5 becomes 3.0 and gives 3, -2.5 gives -3, 2.4 becomes
  // 2.9 and gives 2.
  return static_cast<int>(near + std::copysign(0.5, near));
}

void RegisterPlotColours() {
  toolkit::RegisterSchemeEntry(scheme::kLabels, "Koordinaten", 15);
  toolkit::RegisterSchemeEntry(scheme::kMarks, "Markierungen", 15);
  toolkit::RegisterSchemeEntry(scheme::kPoints, "Punkte", 14);
  toolkit::RegisterSchemeEntry(scheme::kGraphBackground, "Graph Bkg", 0);
}

void RegisterPlotTypes() {
  toolkit::RegisterType(type_id::kPlotView, toolkit::LoadAs<PlotView>);
}

PlotView::PlotView(int x1, int y1, int x2, int y2, std::uint16_t commandNo, Real6 minx, Real6 miny,
                   Real6 maxx, Real6 maxy)
    : View(x1, y1, x2, y2, 0, commandNo) {
  coords_ = {minx, miny, maxx, maxy, 1.0, 1.0};
  // Copied before ComputeScale replaces the steps in coords_ with pixels per unit, so marks and
  // labels start with a step of 1.
  marks_range_ = labels_range_ = draw_range_ = coords_;
  ComputeScale();
  draw_range_.stepx = Real6(1.0) / ScaleX();
}

// Reads the fields in exactly the order Store writes them. Scale and offsets are taken as stored,
// not recomputed, and picture_valid_ keeps its initial false, so the first Draw paints everything.
// Bad data is reported only through the stream's failed state.
PlotView::PlotView(ObjectStream& stream) : View(stream) {
  coords_ = GetRange(stream);
  if (!SpansArea(coords_)) stream.Fail();
  marks_range_ = GetRange(stream);
  labels_range_ = GetRange(stream);
  draw_range_ = GetRange(stream);
  offset_x_ = stream.GetReal6();
  offset_y_ = stream.GetReal6();
  for (Real6& v : family_) v = stream.GetReal6();
  connect_points_ = stream.GetBool();
  show_labels_ = stream.GetBool();
  families_off_ = stream.GetBool();
  optimal_step_ = stream.GetBool();
  show_grid_ = stream.GetBool();
  LoadCurves(stream);
  LoadPoints(stream);
}

PlotView::~PlotView() = default;

void PlotView::Store(ObjectStream& stream) const {
  View::Store(stream);
  for (const RangeRecord* r : {&coords_, &marks_range_, &labels_range_, &draw_range_}) {
    PutRange(stream, *r);
  }
  stream.PutReal6(offset_x_.Value());
  stream.PutReal6(offset_y_.Value());
  for (Real6 v : family_) stream.PutReal6(v.Value());
  for (bool flag : {connect_points_, show_labels_, families_off_, optimal_step_, show_grid_}) {
    stream.PutBool(flag);
  }
  StoreCurves(stream);
  StorePoints(stream);
}

// Each text is preceded by a link flag saying that one follows, and a false flag ends the list.
// Then come the collection's count, limit and growth step, the tagged trees, the count again and
// the graph colour.
void PlotView::StoreCurves(ObjectStream& stream) const {
  const auto& texts = curves_.FunctionTexts();
  stream.PutLink(!texts.empty());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    stream.PutCountedText(texts[i].view());
    stream.PutU8(0);
    stream.PutLink(i + 1 < texts.size());
  }
  const auto count = static_cast<std::uint16_t>(curves_.FormulaCount());
  // The count rounded up to a multiple of five: 6 formulas give (6 + 4) / 5 * 5 = 10. None gives
  // 0, which the maximum below lifts to 5.
  const auto limit = static_cast<std::uint16_t>((count + kCollectionDelta - 1) / kCollectionDelta *
                                                kCollectionDelta);
  stream.PutU16(count);
  stream.PutU16(std::max<std::uint16_t>(limit, kCollectionDelta));
  stream.PutU16(kCollectionDelta);
  for (const auto& f : curves_.Formulas()) {
    stream.PutU16(type_id::kFormula);
    PutNode(stream, *f);
  }
  stream.PutI16(count);
  stream.PutU8(curves_.GraphColour());
}

// Everything is read into locals first; curves_ is touched only once the whole section has proved
// readable.
void PlotView::LoadCurves(ObjectStream& stream) {
  std::vector<Text255> texts;
  for (bool more = stream.GetLink(); more && stream.Ok(); more = stream.GetLink()) {
    texts.emplace_back(stream.GetCountedText());
    stream.GetU8();  // marked: means nothing here
    // Failing the stream also ends the loop, so damaged link flags cannot make the list grow
    // without bound.
    if (texts.size() > CurveSet::kMaxFunctions) stream.Fail();
  }
  const int count = stream.GetI16();
  const int limit = stream.GetI16();
  stream.GetI16();  // the growth step
  if (count < 0 || limit < count) stream.Fail();
  std::vector<std::unique_ptr<Formula>> trees;
  for (int i = 0; i < count && stream.Ok(); ++i) {
    // An empty place cannot be drawn or analysed: such a collection is not ours.
    if (stream.GetU16() != type_id::kFormula) stream.Fail();
    // After a wrong tag the stream has failed already and GetNode returns null without reading; a
    // null tree is never kept.
    if (auto node = GetNode(stream)) trees.push_back(std::move(node));
  }
  // The repeated count closes the collection; a mismatch means the trees were not read in step
  // with the data.
  if (stream.GetI16() != count) stream.Fail();
  const std::uint8_t colour = stream.GetU8();
  if (!stream.Ok()) return;
  if (!curves_.Restore(std::move(texts), std::move(trees))) {
    stream.Fail();
    return;
  }
  curves_.SetGraphColour(colour);
}

void PlotView::StorePoints(ObjectStream& stream) const {
  stream.PutLink(!points_.empty());
  for (std::size_t i = 0; i < points_.size(); ++i) {
    stream.PutReal6(points_[i].x.Value());
    stream.PutReal6(points_[i].y.Value());
    stream.PutLink(i + 1 < points_.size());
  }
}

// Points go straight into points_, unlike the curves, so a failure has to empty the list again at
// the end.
void PlotView::LoadPoints(ObjectStream& stream) {
  for (bool more = stream.GetLink(); more && stream.Ok(); more = stream.GetLink()) {
    const Real6 x = stream.GetReal6();
    const Real6 y = stream.GetReal6();
    points_.push_back({x, y});
    if (points_.size() > kMaxPoints) stream.Fail();
  }
  if (!stream.Ok()) points_.clear();
}

// The argument is ignored: the flag goes on even when false is passed.
void PlotView::SetUnanchored(bool) {
  Unanchored = true;
}

// Mapping

void PlotView::ComputeScale() {
  OrderRange(coords_);
  coords_.stepx = Real6(X2 - X1 - kSpareWidth) / (coords_.maxx - coords_.minx);
  coords_.stepy = Real6(Y2 - Y1 - kSpareHeight) / (coords_.maxy - coords_.miny);
  // Chosen so that ScreenX(maxx) is X2 - 13. With X1 = 0, X2 = 632 and x from -10 to 10 the scale
  // is 600 / 20 = 30 and the offset 313: 10 lands on 619, 0 on 319 and -10 on 19.
  offset_x_ = coords_.maxx * ScaleX() + Real6(kMarginLeft);
  offset_y_ = coords_.maxy * ScaleY() + Real6(kMarginTop);
  picture_valid_ = false;
  // The last point's pixels belong to the old mapping.
  pen_up_ = true;
}

int PlotView::ScreenX(Real6 x) const {
  return RoundToInt(x * ScaleX() + Real6(X2) - offset_x_);
}

// y is subtracted because screen rows grow downwards while world values grow upwards.
int PlotView::ScreenY(Real6 y) const {
  return RoundToInt(Real6(Y1) + offset_y_ - y * ScaleY());
}

// The inverse of ScreenX without its rounding: in the example of ComputeScale pixel 319 gives (319
// - 632 + 313) / 30 = 0.
Real6 PlotView::WorldX(int px) const {
  return (Real6(px - X2) + offset_x_) / ScaleX();
}

Real6 PlotView::WorldY(int py) const {
  return (Real6(Y1 - py) + offset_y_) / ScaleY();
}

// Setters and getters

void PlotView::OrderRange(RangeRecord& range) const {
  if (range.minx > range.maxx) std::swap(range.minx, range.maxx);
  if (range.miny > range.maxy) std::swap(range.miny, range.maxy);
}

void PlotView::SetCoordinates(RangeRecord range) {
  OrderRange(range);
  // Steps are left out of the comparison, since those in coords_ hold the scale and not what a
  // caller passed.
  const bool same = range.minx == coords_.minx && range.miny == coords_.miny &&
                    range.maxx == coords_.maxx && range.maxy == coords_.maxy;
  // An unchanged system keeps its saved picture, and one without width or height is ignored
  // because ComputeScale would divide by zero.
  if (same || range.minx == range.maxx || range.miny == range.maxy) return;
  coords_ = range;
  ComputeScale();
}

void PlotView::SetMarksRange(RangeRecord range) {
  OrderRange(range);
  // The comparison includes the steps, so a new step alone also forces a repaint.
  if (range == marks_range_) return;
  marks_range_ = range;
  picture_valid_ = false;
}

// Ordered like the coordinates, so that a system typed right to left still has its labels.
void PlotView::SetLabelsRange(RangeRecord range) {
  OrderRange(range);
  if (range == labels_range_) return;
  labels_range_ = range;
  picture_valid_ = false;
}

// Clips and steps by the edges and scale in force at the call, so new coordinates have to be set
// before it.
void PlotView::SetDrawRange(RangeRecord range) {
  OrderRange(range);
  draw_range_ = range;
  // One pixel column in world units, replacing the caller's step: at 30 pixels per unit about
  // 0.033.
  if (optimal_step_) draw_range_.stepx = Real6(1.0) / ScaleX();
  draw_range_.minx = std::max(draw_range_.minx, coords_.minx);
  draw_range_.maxx = std::min(draw_range_.maxx, coords_.maxx);
}

// The steps handed out are pixels per world unit, not distances between marks.
void PlotView::GetCoordinates(RangeRecord& range) {
  OrderRange(coords_);
  range = coords_;
}

void PlotView::GetLabelsRange(RangeRecord& range) const {
  range = labels_range_;
}

void PlotView::GetMarksRange(RangeRecord& range) const {
  range = marks_range_;
}

void PlotView::GetDrawRange(RangeRecord& range) const {
  range = draw_range_;
}

// Flips the flag only. DrawLabels reads it afterwards and draws the texts in the label colour, or
// in the background colour to wipe them out.
void PlotView::ToggleLabels() {
  show_labels_ = !show_labels_;
}

// draw_range_ keeps its present step; the flag is consulted at the next SetDrawRange.
void PlotView::ToggleOptimalStep() {
  optimal_step_ = !optimal_step_;
}

void PlotView::ToggleFamiliesOff() {
  families_off_ = !families_off_;
}

void PlotView::SetConnectPoints(bool on) {
  connect_points_ = on;
}

void PlotView::SetGraphColour(int colour) {
  curves_.SetGraphColour(colour);
}

// The limit is global: it holds for all plot views at once and is not stored with one.
void PlotView::SetMaxBisections(int n) {
  MaxBisections = static_cast<std::uint16_t>(n);
}

void PlotView::SetFamilyRange(int constant, Real6 from, Real6 to, Real6 step) {
  if (constant < 1 || constant > 3) return;
  const Real6 zero;
  // Turns the step to lead from the first value to the last: 5 to 1 with step 1 gets step -1. A
  // zero step stays zero.
  if ((from > to && step > zero) || (from < to && step < zero)) step = -step;
  // Each constant owns three neighbouring places for from, to and step: constant 2 uses 3, 4 and
  // 5.
  const auto first = static_cast<std::size_t>(3 * (constant - 1));
  family_[first] = from;
  family_[first + 1] = to;
  family_[first + 2] = step;
}

}  // namespace vdx::plot
