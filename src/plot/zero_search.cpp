#include "plot/zero_search.h"

#include <algorithm>

#include "formula/maths.h"
#include "formula/state.h"
#include "plot/analysis.h"
#include "plot/plot_state.h"

namespace vdx::plot {

using formula::Abs;
using formula::MathError;
using formula::Sign;

namespace {

// The bisection stops below this.
const Real6 kClose = 1e-8;
// A walk ends at each zero, and the points it brought in beyond it are lost: half a block
// at a time loses less of them than the curves' whole blocks, and costs little more.
constexpr int kLongestLookAhead = formula::FlatFormula::kBlock / 2;
// Halving is exact (no Real6 is near the least double), so a product serves for the
// quotient by 2 and spares its latency.
const Real6 kHalf = 0.5;

}  // namespace

Point PointEvaluator::At(Real6 x) const {
  MathError = false;
  const Real6 y = flat_ ? flat_->Evaluate(x) : tree_->Evaluate(x);
  return {y, MathError};
}

std::vector<Point> PointEvaluator::AtEach(std::span<const Real6> xs) const {
  std::vector<Point> points;
  points.reserve(xs.size());
  if (!flat_) {
    const bool error = MathError;
    for (const Real6 x : xs) points.push_back(At(x));
    MathError = error;
    return points;
  }
  constexpr auto kBlock = static_cast<std::size_t>(formula::FlatFormula::kBlock);
  Real6 ys[kBlock];
  bool errors[kBlock];
  for (std::size_t at = 0; at < xs.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, xs.size() - at);
    std::fill_n(errors, n, false);
    flat_->EvaluateEach(xs.subspan(at, n), {ys, n}, {errors, n});
    for (std::size_t i = 0; i < n; ++i) points.push_back({ys[i], errors[i]});
  }
  return points;
}

ZeroSearch::ZeroSearch(const Formula& f, Real6 b, Real6 h)
    : formula_(f), curve_(f, h, kLongestLookAhead), b_(b), h_(h) {}

ZeroSearch::ZeroSearch(const CurveSet& curves, int index, Real6 b, Real6 h)
    : formula_(*curves.FormulaAt(index)),
      curve_(curves, index, h, kLongestLookAhead),
      b_(b),
      h_(h) {}

bool ZeroSearch::Usable(Real6 a) const {
  if (formula_.CompileError || !(h_ > Real6())) return false;
  return !((b_.Value() - a.Value()) / h_.Value() > kMaxScanSteps);
}

// One step from x0 to x: a sign change, or a start that is nearly 0, is closed in on by
// bisection. A point that cannot be evaluated fails the step, and the walk goes on.
ZeroSearch::Step ZeroSearch::Take(Real6 x0, Point y0, Real6 x, Point y) {
  if (Passes(y0, y)) return {StepKind::kPass, {}, {}};
  Real6 lo = x0;
  Real6 hi = x;
  Real6 ylo = y0.y;
  Real6 mid = x0;
  Real6 ym = y0.y;
  // Without a sign change the bisection keeps moving its lower end as long as the sign
  // stays: the midpoints of that course are evaluated together ahead, and taken from
  // there while the course follows them.
  WalkEvaluator::Run ahead{};
  if (Sign(y.y) == Sign(y0.y) && Abs(ym) > kClose) ahead = PrefetchOneSided(lo, hi);
  int used = 0;
  for (int k = 1; Abs(ym) > kClose && k < MaxBisections; ++k) {
    // Until the upper end moves, the course is the one evaluated ahead.
    const bool evaluated = used < ahead.count;
    mid = evaluated ? ahead.xs[used] : (lo + hi) * kHalf;
    const Point p = evaluated ? Point{ahead.ys[used], ahead.errors[used]} : curve_.At(mid);
    used += evaluated ? 1 : 0;
    if (p.failed) {
      curve_.TookAhead(used);
      return {StepKind::kFailedBisection, mid, {}};
    }
    ym = p.y;
    if (Sign(ym) == Sign(ylo)) {
      lo = mid;
      ylo = ym;
    } else {
      hi = mid;
      ahead.count = used;
    }
  }
  curve_.TookAhead(used);
  const bool towards_end = Sign(y.y) != Sign(y0.y) && hi == x && mid > x0;
  return {StepKind::kClosed, mid, ym, towards_end};
}

// The midpoints of a bisection that keeps moving its lower end, as many as it may take.
WalkEvaluator::Run ZeroSearch::PrefetchOneSided(Real6 lo, Real6 hi) {
  const int n = std::clamp(MaxBisections - 1, 0, formula::FlatFormula::kBlock);
  for (int k = 0; k < n; ++k) mids_[k] = lo = (lo + hi) * kHalf;
  curve_.Prefetch({mids_, static_cast<std::size_t>(n)});
  return curve_.PointsAhead();
}

// The walk runs over the points it is given until a step does not pass, so the steps
// that pass (most of them) cost a compare each.
void ZeroSearch::Walk(Real6 a) {
  starts_.clear();
  closed_ = false;
  last_failed_.reset();
  Real6 x = a;
  Point y = curve_.At(x);
  while (x <= b_) {
    const WalkEvaluator::Run run = curve_.PointsAfter(x);
    Real6 x0;
    Point y0;
    int taken = 0;
    bool passed = true;
    while (passed && taken < run.count && x <= b_) {
      x0 = x;
      y0 = y;
      x = run.xs[taken];  // x0 + h
      if (!(x > x0)) {    // the step is lost in the precision of x
        curve_.Took(taken);
        return;
      }
      y = {run.ys[taken], run.errors[taken]};
      ++taken;
      starts_.push_back(x0);
      passed = Passes(y0, y);
    }
    curve_.Took(taken);
    if (passed) continue;
    const Step step = Take(x0, y0, x, y);
    if (step.kind == StepKind::kFailedBisection) last_failed_ = {starts_.size() - 1, step.mid};
    if (step.kind == StepKind::kClosed) {
      closed_ = true;
      closing_ = step;
      // A zero in the step that reaches b does not count. A pole is no zero: the
      // bisection's last point, where it closed, has a value near 0.
      closed_is_zero_ = x < b_ && !(Abs(step.y_mid) > kNearZero);
      return;
    }
  }
}

std::optional<std::size_t> ZeroSearch::StepStartingAt(Real6 a) const {
  const auto it = std::lower_bound(starts_.begin(), starts_.end(), a);
  if (it == starts_.end() || !(*it == a)) return std::nullopt;
  return static_cast<std::size_t>(it - starts_.begin());
}

// The end of the step whose bisection found the last zero closing in on that end.
std::optional<Real6> ZeroSearch::ZeroAtStepEnd() const {
  if (!closed_ || !closed_is_zero_ || !closing_.towards_end) return std::nullopt;
  return starts_.back() + h_;
}

Real6 ZeroSearch::From(Real6 a) {
  found_again_ = false;
  if (!Usable(a)) {
    MathError = true;
    return Real6();
  }
  const std::optional<Real6> zero_at_end = ZeroAtStepEnd();
  std::optional<std::size_t> start = IsNextStep(a) ? next_step_ : StepStartingAt(a);
  if (!start) {
    Walk(a);
    start = 0;
  }
  next_step_ = *start + 1;
  if (closed_) {
    MathError = !closed_is_zero_;
    const Real6 z = closing_.mid;
    found_again_ = closed_is_zero_ && zero_at_end && *zero_at_end == a && z == a;
    return z;
  }
  MathError = true;
  return last_failed_ && last_failed_->index >= *start ? last_failed_->mid : Real6();
}

Real6 FindZero(const Formula& f, Real6 a, Real6 b, Real6 h) {
  return ZeroSearch(f, b, h).From(a);
}

}  // namespace vdx::plot
