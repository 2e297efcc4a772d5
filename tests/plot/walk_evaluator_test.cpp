#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "formula/formula.h"
#include "formula/state.h"
#include "plot/point_evaluator.h"
#include "plot_test_support.h"

namespace vdx::plot {
namespace {

using formula::MathError;
using formula::Real6;

using WalkEvaluatorTest = testing::PlotTest;

// Walks with jumps off the walk (as bisections make them), back onto it, points brought
// in ahead, points asked again and requests with the flag already set: every point as evaluating it
// alone gives it.
TEST_F(WalkEvaluatorTest, EveryPointAsEvaluatedAlone) {
  std::mt19937 random(14);
  for (const char* text : {"LN(X)*X^2", "1/(X-0.5)", "SQRT(X)+E^(-X^2/2)"}) {
    const auto f = formula::CompileFormula(text);
    const Real6 h = 0.125;
    WalkEvaluator walk(*f, h);
    Real6 x = -3.0;
    Real6 previous = x;
    for (int i = 0; i < 400; ++i) {
      const int what = std::uniform_int_distribution<int>(0, 19)(random);
      Real6 at = what == 5 ? previous : x;     // asked again, as searches do
      if (what == 0) at = x + Real6(0.01);     // off the walk
      if (what == 1) x = x - Real6(2.0);       // back to points passed already
      if (what == 2) at = x = x + Real6(0.3);  // a new walk
      if (what == 4) {  // a bisection's midpoints ahead, which the walk then passes
        const Real6 mids[] = {at, at + Real6(0.05), at + Real6(0.1)};
        walk.Prefetch(mids);
      }
      const bool before = what == 3;
      MathError = before;
      const Real6 alone = f->Evaluate(at);
      const bool alone_error = MathError;
      MathError = before;
      const Real6 walked = walk(at);
      ASSERT_EQ(walked.ToBytes(), alone.ToBytes()) << text << " at " << at.Value();
      ASSERT_EQ(MathError, alone_error) << text << " at " << at.Value();
      if (at == x) x += h;
      previous = at;
    }
  }
}

// More points than a block, failing ones among them, with the flag set before: each as At
// gives it, and the flag as it was.
TEST_F(WalkEvaluatorTest, PointsEvaluatedTogetherAsEachAlone) {
  for (const char* text : {"SQRT(X)/(X-1)", "E^(-X^2/2)*LN(X+3)"}) {
    const auto f = formula::CompileFormula(text);
    const PointEvaluator e(*f);
    std::vector<Real6> xs;
    for (int i = 0; i < 150; ++i) xs.push_back(Real6(-4.0) + Real6(0.05) * Real6(i));
    MathError = true;
    const std::vector<Point> together = e.AtEach(xs);
    EXPECT_TRUE(MathError);
    ASSERT_EQ(together.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const Point alone = e.At(xs[i]);
      ASSERT_EQ(together[i].y.ToBytes(), alone.y.ToBytes()) << text << " at " << xs[i].Value();
      ASSERT_EQ(together[i].failed, alone.failed) << text << " at " << xs[i].Value();
    }
  }
}

}  // namespace
}  // namespace vdx::plot
