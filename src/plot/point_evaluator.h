#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "formula/flat_formula.h"
#include "formula/formula.h"
#include "formula/real6.h"
#include "formula/state.h"
#include "plot/curve_set.h"

namespace vdx::plot {

// The value of a formula at one point, and whether computing it failed.
struct Point {
  formula::Real6 y;
  bool failed = false;
};

// Evaluates one formula point by point, each point on its own: MathError is cleared
// before and tells afterwards whether the point failed. Uses the flat form where the
// tree allows it (bit-identical values and errors).
// Invariant: the formula outlives the evaluator and does not change while it is used;
// flat_, where there is one, is built from it.
class PointEvaluator {
 public:
  explicit PointEvaluator(const formula::Formula& f) : tree_(&f), flat_(BuildFlatForm(f)) {}
  // The formula at an index of curves (one it holds), with the flat form kept there.
  PointEvaluator(const CurveSet& curves, int index)
      : tree_(curves.FormulaAt(index)), flat_(curves.FlatFormAt(index)) {}

  Point At(formula::Real6 x) const;
  // What At gives each of xs, evaluated a block at a time; MathError is left as it was.
  std::vector<Point> AtEach(std::span<const formula::Real6> xs) const;

 private:
  const formula::Formula* tree_;
  std::shared_ptr<const formula::FlatFormula> flat_;
};

// Evaluates one formula along a walk x, x + h, x + 2h, ...: a point one step past the
// last one asked for brings in the walk's next points as a block (twice as many each
// time the walk goes on, up to a full block); points asked for ahead (a bisection's
// midpoints) come as a block of their own beside the walk's. Any other point is
// evaluated alone and starts the count again. The last point taken of each kind is kept,
// since a search asks again for the point a step or a bisection ended on. Every point
// gets what evaluating it alone gives: its value, and MathError as evaluating it leaves
// it (Formula::Evaluate's contract).
// Invariants: the formula outlives the evaluator and does not change while it is used;
// flat_, where there is one, is built from it; in each batch, xs[next..count) were evaluated with a
// clear flag (the walk's xs[0] with the flag of the request that brought them in); the walk's
// points follow last_.
class WalkEvaluator {
 public:
  // longest_look_ahead: the most points a walk brings in at a time (at most a block).
  WalkEvaluator(const formula::Formula& f, formula::Real6 h, int longest_look_ahead = kBlock);
  // The formula at an index of curves (one it holds), with the flat form kept there.
  WalkEvaluator(const CurveSet& curves, int index, formula::Real6 h,
                int longest_look_ahead = kBlock);

  // Inline for the points asked for ahead: a bisection takes them one by one.
  formula::Real6 operator()(formula::Real6 x) {
    // Points in a batch were evaluated with a clear flag, so they stand for this one only then.
    if (!formula::MathError && ahead_.Holds(x)) return Take(ahead_, last_ahead_);
    return NotAskedAhead(x);
  }
  // MathError cleared before, as PointEvaluator::At.
  Point At(formula::Real6 x) {
    formula::MathError = false;
    const formula::Real6 y = (*this)(x);
    return {y, formula::MathError};
  }
  // Evaluates the points xs (at most a block) together, for the requests that follow in
  // that order; the last points asked for ahead are given up.
  void Prefetch(std::span<const formula::Real6> xs);

  // The walk's next points after x, each as At gives it: the ones at hand, or a block
  // brought in. A walk that looks at many points runs over them without asking for
  // each; Took then tells how many it used, and the walk goes on from the last of them.
  struct Run {
    const formula::Real6* xs = nullptr;
    const formula::Real6* ys = nullptr;
    const bool* errors = nullptr;
    int count = 0;
  };
  Run PointsAfter(formula::Real6 x);
  // The first n points of the last run were taken, as At would have taken them.
  void Took(int n);
  // The same for the points asked for ahead (none without a flat form).
  Run PointsAhead() const;
  void TookAhead(int n);

 private:
  static constexpr int kFirstLookAhead = 2;
  static constexpr int kBlock = formula::FlatFormula::kBlock;

  struct Batch {
    int next = 0;
    int count = 0;
    formula::Real6 xs[kBlock];
    formula::Real6 ys[kBlock];
    bool errors[kBlock];

    bool Holds(formula::Real6 x) const { return next < count && x == xs[next]; }
    Run Rest() const { return {xs + next, ys + next, errors + next, count - next}; }
    // ys and errors of xs[0..n), xs[0] with the flag error_before and the others clear.
    void Evaluate(const formula::FlatFormula& flat, int n, bool error_before);
  };
  // A point, its value and its flag before and after evaluating it (none until held).
  struct Kept {
    formula::Real6 x, y;
    bool error_before = false;
    bool error_after = false;
    bool held = false;

    bool Answers(formula::Real6 at) const {
      return held && x == at && error_before == formula::MathError;
    }
    // Field by field: a whole Kept built and copied each point stalled the walk on
    // store forwarding.
    void Keep(formula::Real6 at, formula::Real6 value, bool before, bool after) {
      x = at;
      y = value;
      error_before = before;
      error_after = after;
      held = true;
    }
  };

  // A batch's next point, taken with the flag it was evaluated with.
  static formula::Real6 Take(Batch& batch, Kept& kept) {
    const int i = batch.next++;
    kept.Keep(batch.xs[i], batch.ys[i], formula::MathError, batch.errors[i]);
    formula::MathError = batch.errors[i];
    return batch.ys[i];
  }
  static bool TakenUpTo(const Batch& batch, Kept& kept);
  formula::Real6 NotAskedAhead(formula::Real6 x);
  void LookAhead(formula::Real6 x);

  const formula::Formula* tree_;
  std::shared_ptr<const formula::FlatFormula> flat_;
  formula::Real6 h_;
  int longest_look_ahead_;
  std::optional<formula::Real6> last_;
  int look_ahead_ = kFirstLookAhead;
  Batch walk_;
  Batch ahead_;
  Kept last_walked_;
  Kept last_ahead_;
};

}  // namespace vdx::plot
