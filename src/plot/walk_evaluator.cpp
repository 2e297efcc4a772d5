/*
 * Evaluates a formula at points a fixed step apart, computing them in batches ahead through the
 * flat form and handing them out with the MathError flag that belongs to each. walk_ holds the
 * batch along the steps, ahead_ the points announced through Prefetch, and the last point taken
 * from either is kept for a repeated question. A caller that reads a run from PointsAfter or
 * PointsAhead reports with Took or TookAhead how many points it used.
 */
#include <algorithm>

#include "formula/state.h"
#include "plot/point_evaluator.h"

namespace vdx::plot {

using formula::Formula;
using formula::MathError;
using formula::Real6;

WalkEvaluator::WalkEvaluator(const Formula& f, Real6 h, int longest_look_ahead)
    : tree_(&f),
      flat_(BuildFlatForm(f)),
      h_(h),
      longest_look_ahead_(std::clamp(longest_look_ahead, kFirstLookAhead, kBlock)) {}

WalkEvaluator::WalkEvaluator(const CurveSet& curves, int index, Real6 h, int longest_look_ahead)
    : tree_(curves.FormulaAt(index)),
      flat_(curves.FlatFormAt(index)),
      h_(h),
      longest_look_ahead_(std::clamp(longest_look_ahead, kFirstLookAhead, kBlock)) {}

Real6 WalkEvaluator::NotAskedAhead(Real6 x) {
  // Points after a batch's first were computed with a clear flag, so the batch answers only while
  // MathError is clear.
  if (!MathError && walk_.Holds(x)) {
    last_ = x;
    return Take(walk_, last_walked_);
  }
  if (flat_ && last_ && x == *last_ + h_) {
    LookAhead(x);
    last_ = x;
    return Take(walk_, last_walked_);
  }
  for (const Kept* kept : {&last_walked_, &last_ahead_}) {
    if (kept->Answers(x)) {
      MathError = kept->error_after;
      return kept->y;
    }
  }
  // A jump off the walk drops the batch and makes the look-ahead short again, so a lone point
  // costs one evaluation.
  look_ahead_ = kFirstLookAhead;
  last_ = x;
  walk_.count = 0;
  const bool error_before = MathError;
  const Real6 y = flat_ ? flat_->Evaluate(x) : tree_->Evaluate(x);
  last_walked_.Keep(x, y, error_before, MathError);
  return y;
}

void WalkEvaluator::Batch::Evaluate(const formula::FlatFormula& flat, int n, bool error_before) {
  count = n;
  next = 0;
  const auto size = static_cast<std::size_t>(n);
  std::fill_n(errors, size, false);
  errors[0] = error_before;
  flat.EvaluateEach({xs, size}, {ys, size}, {errors, size});
}

void WalkEvaluator::Prefetch(std::span<const Real6> xs) {
  if (!flat_ || xs.empty()) return;
  const int n = static_cast<int>(std::min<std::size_t>(xs.size(), kBlock));
  std::copy_n(xs.begin(), n, ahead_.xs);
  ahead_.Evaluate(*flat_, n, false);
}

// x with the flag as it is now, the points after it with a clear one.
void WalkEvaluator::LookAhead(Real6 x) {
  // Batches grow while the walk goes on: a first length of 4 would give 4, 8, 16 and so on up to
  // longest_look_ahead_, which the constructors keep within kBlock.
  const int n = look_ahead_;
  look_ahead_ = std::min(2 * look_ahead_, longest_look_ahead_);
  formula::FillSteps(x, h_, {walk_.xs, static_cast<std::size_t>(n)});
  walk_.Evaluate(*flat_, n, MathError);
}

WalkEvaluator::Run WalkEvaluator::PointsAfter(Real6 x) {
  const Real6 next = x + h_;
  MathError = false;
  if (!walk_.Holds(next)) {
    if (!(last_ && *last_ == x)) look_ahead_ = kFirstLookAhead;
    if (flat_) {
      LookAhead(next);
    } else {
      walk_.next = 0;
      walk_.count = 1;
      walk_.xs[0] = next;
      walk_.ys[0] = tree_->Evaluate(next);
      walk_.errors[0] = MathError;
    }
  }
  return walk_.Rest();
}

// The walk goes on from the last point taken, the flag as At leaves it.
void WalkEvaluator::Took(int n) {
  // With nothing taken, next - 1 could lie before the first point, so last_ and the flag stay as
  // they are.
  if (n == 0) return;
  walk_.next += n;
  last_ = walk_.xs[walk_.next - 1];
  MathError = TakenUpTo(walk_, last_walked_);
}

WalkEvaluator::Run WalkEvaluator::PointsAhead() const {
  return ahead_.Rest();
}

void WalkEvaluator::TookAhead(int n) {
  if (n == 0) return;
  ahead_.next += n;
  TakenUpTo(ahead_, last_ahead_);
}

// The last point taken of a batch is kept, as Take keeps it; its flag after evaluating.
bool WalkEvaluator::TakenUpTo(const Batch& batch, Kept& kept) {
  const int last = batch.next - 1;
  kept.Keep(batch.xs[last], batch.ys[last], false, batch.errors[last]);
  return batch.errors[last];
}

}  // namespace vdx::plot
