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
  // Points ahead were evaluated with a clear flag, so they stand for this one only then.
  if (next_ < count_ && x == xs_[next_] && !MathError) return Take();
  if (flat_ && last_ && x == *last_ + h_) {
    LookAhead(x);
    return Take();
  }
  look_ahead_ = kFirstLookAhead;
  last_ = x;
  count_ = 0;
  // A search asks again for the point its bisection ended on.
  if (alone_ && alone_->x == x && alone_->error_before == MathError) {
    MathError = alone_->error_after;
    return alone_->y;
  }
  const bool error_before = MathError;
  const Real6 y = flat_ ? flat_->Evaluate(x) : tree_->Evaluate(x);
  alone_ = Alone{x, y, error_before, MathError};
  return y;
}

Point WalkEvaluator::At(Real6 x) {
  MathError = false;
  const Real6 y = (*this)(x);
  return {y, MathError};
}

void WalkEvaluator::Prefetch(std::span<const Real6> xs) {
  if (!flat_) return;
  count_ = static_cast<int>(std::min<std::size_t>(xs.size(), kBlock));
  const auto n = static_cast<std::size_t>(count_);
  std::copy_n(xs.begin(), n, xs_);
  std::fill_n(errors_, n, false);
  flat_->EvaluateEach({xs_, n}, {ys_, n}, {errors_, n});
  next_ = 0;
}

Real6 WalkEvaluator::Take() {
  last_ = xs_[next_];
  MathError = errors_[next_];
  return ys_[next_++];
}

// x with the flag as it is now, the points after it with a clear one.
void WalkEvaluator::LookAhead(Real6 x) {
  count_ = look_ahead_;
  look_ahead_ = std::min(2 * look_ahead_, kBlock);
  for (int i = 0; i < count_; ++i, x += h_) {
    xs_[i] = x;
    errors_[i] = false;
  }
  errors_[0] = MathError;
  const auto n = static_cast<std::size_t>(count_);
  flat_->EvaluateEach({xs_, n}, {ys_, n}, {errors_, n});
  next_ = 0;
}

}  // namespace vdx::plot
