// PlotView: its curves (functions, families, integral curves) and the user's points.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "formula/state.h"
#include "platform/graphics_device.h"
#include "plot/curve_choice.h"
#include "plot/plot_view.h"
#include "plot/point_evaluator.h"
#include "toolkit/input.h"
#include "toolkit/toolkit_state.h"

namespace vdx::plot {

namespace {

using formula::Formula;
using formula::MathError;
using platform::Device;
using toolkit::SchemeColor;

// The colour after c in a multi-coloured family: 1, 2, ..., 15, 1, ... (0 is skipped).
int NextFamilyColour(int c) {
  return ((c + ((c + 1) / 16)) + 1) % 16;
}

}  // namespace

bool PlotView::AddFunction(formula::Text255& text) {
  return curves_.AddFunction(text);
}

void PlotView::ClearFunctions() {
  curves_.ClearFunctions();
  points_.clear();
}

void PlotView::NewPicture() {
  ClearFunctions();
  picture_valid_ = false;
}

void PlotView::DrawFunction(const formula::Text255& text, int selector) {
  Formula* f = curves_.FormulaAt(curves_.FindFunction(text, selector));
  if (!picture_valid_) {
    Draw();
  } else {
    IntegralMode = selector >= 4;
    if (f) DrawFormula(*f);
  }
  // A formula that did not compile (a derivative too long) is never drawn: an input error.
  if (f && f->CompileError) MathError = true;
}

void PlotView::DrawInGraphColour(const formula::Text255& text, int selector) {
  if (Formula* f = curves_.FormulaAt(curves_.FindFunction(text, selector)))
    f->Colour = curves_.GraphColour();
  DrawFunction(text, selector);
}

// A loaded graph may hold hundreds of functions: copying the picture after each would cost
// more than drawing them. Without a valid picture the first text repaints the whole view,
// as DrawFunction does.
void PlotView::DrawFunctions(std::span<const formula::Text255> texts, int selector) {
  const bool save_once = picture_valid_ && !repainting_;
  repainting_ = repainting_ || save_once;
  for (const formula::Text255& text : texts) DrawFunction(text, selector);
  if (!save_once) return;
  repainting_ = false;
  toolkit::PointerHidden hidden;
  SavePicture();
}

void PlotView::DrawFormula(Formula& f) {
  if (f.CompileError) return;
  if (!picture_valid_) {
    Draw();
    return;
  }
  f.Drawn = true;
  // Nothing more fits into this picture: not even the saved copy needs taking again.
  if (work_exhausted_) return;
  {
    toolkit::PointerHidden hidden;
    Device().SetDrawColor(f.Colour);
    const double work = CurveWork(f);
    if (families_off_ || !f.UsesFamily) {
      if (ChargeCurve(work)) IntegralMode ? SweepIntegral(f) : Sweep(f);
    } else {
      RunFamily(f, work);
    }
    formula::FamilyK = formula::FamilyL = formula::FamilyM = Real6();
    picture_valid_ = true;
    pen_up_ = true;
    if (!repainting_) SavePicture();
  }
}

// k runs over its range with l and m at their from values, then l, then m; a constant is
// finished past its to value, with a step of 0, when from equals to, or after
// kMaxFamilyCurves curves. The family ends where the work budget does.
void PlotView::RunFamily(Formula& f, double work) {
  Real6* constants[3] = {&formula::FamilyK, &formula::FamilyL, &formula::FamilyM};
  auto from = [&](int i) { return family_[static_cast<std::size_t>(3 * i)]; };
  auto to = [&](int i) { return family_[static_cast<std::size_t>(3 * i + 1)]; };
  auto step = [&](int i) { return family_[static_cast<std::size_t>(3 * i + 2)]; };
  auto reset = [&] {
    for (int i = 0; i < 3; ++i) *constants[i] = from(i);
  };
  reset();
  int i = 0;
  Real6 v = from(0);
  int curves = 0;
  int colour = f.Colour;
  do {
    if (!ChargeCurve(work)) break;
    IntegralMode ? SweepIntegral(f) : Sweep(f);
    ++curves;
    v += step(i);
    const bool past = (from(i) < to(i) && v > to(i)) || (from(i) > to(i) && v < to(i)) ||
                      step(i) == Real6() || from(i) == to(i);
    if (!past && curves >= kMaxFamilyCurves) work_exhausted_ = true;
    if (past || curves >= kMaxFamilyCurves) {
      do ++i;
      while (i < 3 && step(i) == Real6());
      reset();
      if (i < 3) v = from(i);
      curves = 0;
    }
    if (i < 3) *constants[i] = v;
    if (MultiColourFamilies) {
      colour = NextFamilyColour(colour);
      Device().SetDrawColor(colour);
    }
  } while (i < 3 && !families_off_);
}

// The drawing range's step, made positive and no finer than kStepsPerColumn a pixel column
// nor than kMaxSweepSteps over span.
Real6 PlotView::SweepStep(Real6 span) const {
  Real6 h = draw_range_.stepx;
  if (!(h > Real6())) h = Real6(1.0) / ScaleX();
  const Real6 finest =
      std::max(span / Real6(kMaxSweepSteps), Real6(1.0) / (ScaleX() * Real6(kStepsPerColumn)));
  return h < finest ? finest : h;
}

void PlotView::ResetWork() {
  work_ = 0;
  work_exhausted_ = false;
}

// The steps of one curve, as Sweep and SweepIntegral take them at most.
double PlotView::CurveSteps() const {
  const Real6 low = IntegralMode ? std::min(draw_range_.minx, IntegralPointX) : draw_range_.minx;
  const Real6 high = IntegralMode ? std::max(draw_range_.maxx, IntegralPointX) : draw_range_.maxx;
  const double ratio = ((high - low) / SweepStep(high - low)).Value();
  const double steps = (ratio >= 0.0 ? std::min(ratio, kMaxSweepSteps) : 0.0) + 1;
  return IntegralMode ? 2 * steps : steps;
}

// A curve's work is its steps times the nodes an evaluation walks; the walk is counted no
// further than a curve could fit.
double PlotView::CurveWork(const Formula& f) const {
  const double steps = CurveSteps();
  const auto limit = static_cast<std::size_t>(static_cast<double>(kWorkBudget) / steps);
  return steps * static_cast<double>(std::max<std::size_t>(f.EvaluationCost(limit), 1));
}

bool PlotView::ChargeCurve(double work) {
  if (work_exhausted_ || static_cast<double>(work_) + work > static_cast<double>(kWorkBudget)) {
    work_exhausted_ = true;
    return false;
  }
  work_ += static_cast<std::int64_t>(work);
  return true;
}

bool PlotView::ChargeLine(int x1, int y1, int x2, int y2) {
  constexpr int kMostSteps = 2 * platform::GraphicsDevice::kLongLine + 1;
  const int pixels = std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
  return ChargeCurve(std::min(pixels, kMostSteps));
}

void PlotView::Sweep(const Formula& f) {
  const Real6 h = SweepStep(draw_range_.maxx - draw_range_.minx);
  WalkEvaluator evaluate(f, h);
  pen_up_ = true;
  Real6 x = draw_range_.minx;
  for (double n = 0; x <= draw_range_.maxx && n <= kMaxSweepSteps && !work_exhausted_;
       ++n, x += h) {
    const Real6 y = evaluate(x);
    if (MathError || y >= draw_range_.maxy || y <= draw_range_.miny) {
      pen_up_ = true;
      MathError = false;
    } else {
      PlotTo(x, y, f.Colour);
    }
  }
  MathError = false;
}

void PlotView::SweepIntegral(const Formula& f) {
  const Real6 low = std::min(draw_range_.minx, IntegralPointX);
  const Real6 high = std::max(draw_range_.maxx, IntegralPointX);
  const Real6 h = SweepStep(high - low);
  SweepIntegralHalf(f, h, false);
  SweepIntegralHalf(f, h, true);
  MathError = false;
}

// A point beside the coordinate system (the integral point may lie there) is not drawn.
void PlotView::PlotIntegralPoint(Real6 x, Real6 y, int colour) {
  if (x < coords_.minx || x > coords_.maxx) {
    pen_up_ = true;
    return;
  }
  PlotTo(x, y, colour);
}

// One half of the integral curve, from the integral point to the drawing range's end in
// one direction. Leftwards an evaluation error only lifts the pen; rightwards it ends the
// half (the flag stays set).
void PlotView::SweepIntegralHalf(const Formula& f, Real6 h, bool rightward) {
  const Real6 step = rightward ? h : -h;
  WalkEvaluator evaluate(f, step);
  const Real6 half = h / Real6(2.0);
  const Real6 half_step = step / Real6(2.0);
  Real6 x = IntegralPointX;
  Real6 y = IntegralPointY;
  const auto before_end = [&] { return rightward ? x < draw_range_.maxx : x > draw_range_.minx; };
  pen_up_ = true;
  for (double n = 0; before_end() && !MathError && n <= kMaxSweepSteps && !work_exhausted_; ++n) {
    const Real6 v = evaluate(x);
    if (MathError || v >= draw_range_.maxy || v <= draw_range_.miny) {
      pen_up_ = true;
      if (!rightward) MathError = false;
      y = IntegralPointY;
    } else {
      PlotIntegralPoint(x - half, pen_up_ ? y + v * half_step : y + v * step, f.Colour);
    }
    x += step;
    y += v * step;
  }
}

void PlotView::RedrawCurves() {
  // Taking a formula for changing gives up its flat form: only the drawn ones are taken.
  for (int i = 0; i < curves_.FormulaCount(); ++i)
    if (std::as_const(curves_).FormulaAt(i)->Drawn) DrawFormula(*curves_.FormulaAt(i));
  DrawPoints();
}

void PlotView::DrawPointsIn(int colour) {
  pen_up_ = true;
  {
    toolkit::PointerHidden hidden;
    Device().SetDrawColor(colour);
    for (const UserPoint& p : points_) PlotTo(p.x, p.y, colour);
    if (!points_.empty()) SavePicture();
  }
  pen_up_ = true;
}

void PlotView::DrawPoints() {
  DrawPointsIn(SchemeColor(scheme::kPoints));
}

bool PlotView::RoomForPoint() const {
  if (points_.size() < kMaxPoints) return true;
  MathError = true;
  return false;
}

void PlotView::AppendPoint(Real6 x, Real6 y) {
  if (!RoomForPoint()) return;
  points_.push_back({x, y});
  if (toolkit::Event().DrawNow) DrawPoints();
}

void PlotView::InsertPoint(Real6 x, Real6 y) {
  if (!RoomForPoint()) return;
  DrawPointsIn(SchemeColor(scheme::kGraphBackground));
  const auto larger =
      std::find_if(points_.begin(), points_.end(), [&](const UserPoint& p) { return p.x > x; });
  points_.insert(larger, {x, y});
  if (toolkit::Event().DrawNow) DrawPoints();
}

}  // namespace vdx::plot
