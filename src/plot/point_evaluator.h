#pragma once

#include <optional>

#include "formula/flat_formula.h"
#include "formula/formula.h"
#include "formula/real6.h"

namespace vdx::plot {

// The value of a formula at one point, and whether computing it failed.
struct Point {
  formula::Real6 y;
  bool failed = false;
};

// Evaluates one formula point by point, each point on its own: MathError is cleared
// before and tells afterwards whether the point failed. Uses the flat form where the
// tree allows it (bit-identical values and errors).
// Invariant: the formula outlives the evaluator and does not change while it is used.
class PointEvaluator {
 public:
  explicit PointEvaluator(const formula::Formula& f)
      : tree_(&f), flat_(formula::FlatFormula::Build(f)) {}

  Point At(formula::Real6 x) const;

 private:
  const formula::Formula* tree_;
  std::optional<formula::FlatFormula> flat_;
};

}  // namespace vdx::plot
