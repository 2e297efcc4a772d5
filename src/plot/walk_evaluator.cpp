#include <algorithm>

#include "formula/state.h"
#include "plot/point_evaluator.h"

namespace vdx::plot {

using formula::Formula;
using formula::MathError;
using formula::Real6;

WalkEvaluator::WalkEvaluator(const Formula& f, Real6 h)
    : tree_(&f), flat_(formula::FlatFormula::Build(f)), h_(h) {}

Real6 WalkEvaluator::operator()(Real6 x) {
  // Points in a batch were evaluated with a clear flag, so they stand for this one only then.
  if (!MathError && ahead_.Holds(x)) return Take(ahead_, last_ahead_);
  if (!MathError && walk_.Holds(x)) {
    last_ = x;
    return Take(walk_, last_walked_);
  }
  if (flat_ && last_ && x == *last_ + h_) {
    LookAhead(x);
    last_ = x;
    return Take(walk_, last_walked_);
  }
  for (const std::optional<Kept>* kept : {&last_walked_, &last_ahead_}) {
    if (*kept && (*kept)->x == x && (*kept)->error_before == MathError) {
      MathError = (*kept)->error_after;
      return (*kept)->y;
    }
  }
  look_ahead_ = kFirstLookAhead;
  last_ = x;
  walk_.count = 0;
  const bool error_before = MathError;
  const Real6 y = flat_ ? flat_->Evaluate(x) : tree_->Evaluate(x);
  last_walked_ = Kept{x, y, error_before, MathError};
  return y;
}

Point WalkEvaluator::At(Real6 x) {
  MathError = false;
  const Real6 y = (*this)(x);
  return {y, MathError};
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

// A batch's next point, taken with the flag it was evaluated with.
Real6 WalkEvaluator::Take(Batch& batch, std::optional<Kept>& kept) {
  const int i = batch.next++;
  kept = Kept{batch.xs[i], batch.ys[i], MathError, batch.errors[i]};
  MathError = batch.errors[i];
  return batch.ys[i];
}

// x with the flag as it is now, the points after it with a clear one.
void WalkEvaluator::LookAhead(Real6 x) {
  const int n = look_ahead_;
  look_ahead_ = std::min(2 * look_ahead_, kBlock);
  for (int i = 0; i < n; ++i, x += h_) walk_.xs[i] = x;
  walk_.Evaluate(*flat_, n, MathError);
}

}  // namespace vdx::plot
