#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "formula/formula.h"
#include "formula/maths.h"
#include "formula/real6.h"
#include "plot/point_evaluator.h"

namespace vdx::plot {

// The step-and-bisect search for the next zero of one formula towards b with step h.
// A scan asks again and again from positions on the grid of its last search (x, x + h,
// ...); every step's outcome depends on its start only, so the steps of the last walk
// are kept and a search that starts on them is answered without walking them again.
// That turns the scan's repeated walks over the tail of the interval into one walk.
// Invariant: starts_ are the starts of the consecutive steps of one walk, strictly
// increasing, ending at the first closed bisection (closed_) or where the walk passed b;
// last_failed_ is the last failed bisection among them.
class ZeroSearch {
 public:
  ZeroSearch(const formula::Formula& f, formula::Real6 b, formula::Real6 h);
  // The formula at an index of curves (one it holds), with the flat form kept there.
  ZeroSearch(const CurveSet& curves, int index, formula::Real6 b, formula::Real6 h);

  // The zero found stepping from a; MathError false when found, true otherwise.
  formula::Real6 From(formula::Real6 a);
  // Whether the zero From found is the one found before, met again: the last search
  // closed in on a sign change at the end of its step, and this one starts there on a zero.
  bool FoundAgain() const { return found_again_; }

 private:
  // Below this a step's start counts as a zero already.
  static inline const formula::Real6 kNearZero = 1e-6;

  enum class StepKind { kPass, kFailedBisection, kClosed };
  struct Step {
    StepKind kind;
    formula::Real6 mid;
    formula::Real6 y_mid;  // f at mid, for a closed step
    // The sign changed over the step, and every midpoint kept the sign of its start.
    bool towards_end = false;
  };
  struct FailedStep {
    std::size_t index;
    formula::Real6 mid;
  };

  void Walk(formula::Real6 a);
  // A step without a sign change nor a start near 0, or with a point that failed.
  // Inline: the walk asks it of every step.
  static bool Passes(Point y0, Point y) {
    if (y0.failed || y.failed) return true;
    return formula::Sign(y.y) == formula::Sign(y0.y) && !(formula::Abs(y0.y) < kNearZero);
  }
  Step Take(formula::Real6 x0, Point y0, formula::Real6 x, Point y);
  WalkEvaluator::Run PrefetchOneSided(formula::Real6 lo, formula::Real6 hi);
  std::optional<std::size_t> StepStartingAt(formula::Real6 a) const;
  // A scan mostly goes on with the step after the one it was last answered from.
  bool IsNextStep(formula::Real6 a) const {
    return next_step_ < starts_.size() && starts_[next_step_] == a;
  }
  std::optional<formula::Real6> ZeroAtStepEnd() const;
  bool Usable(formula::Real6 a) const;

  const formula::Formula& formula_;
  WalkEvaluator curve_;
  formula::Real6 b_;
  formula::Real6 h_;
  // Only the starts of the steps are kept: a walk passes most of them.
  std::vector<formula::Real6> starts_;
  bool closed_ = false;
  Step closing_{};
  bool closed_is_zero_ = false;
  bool found_again_ = false;
  std::optional<FailedStep> last_failed_;
  std::size_t next_step_ = 0;
  // A member, not a local: clearing a block of points for every bisection showed.
  formula::Real6 mids_[formula::FlatFormula::kBlock];
};

}  // namespace vdx::plot
