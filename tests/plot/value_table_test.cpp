/*
 * Checks the table of function values at x0, x0 + h and so on, both through ValueTable, which
 * finds the formula by text and selector, and through ValueList, which takes the formula directly.
 * Unknown texts, formulas that did not compile and counts below 1 give an empty list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formula/state.h"
#include "plot/analysis.h"
#include "plot_test_support.h"

namespace vdx::plot {
namespace {

using formula::MathError;
using testing::PlotTest;

using ValueTableTest = PlotTest;

// Follows the result entries: ValueA is the function value and ValueB the x.
struct Row {
  double value, x;
};

// SQRT(X) from 0 by -1 shows the rule: x = -1 fails and is dropped, while x = -2 fails too but is
// the last point and stays with value 0.
TEST_F(ValueTableTest, FailingPointsAreLeftOutExceptTheLast) {
  const struct {
    const char* text;
    double x0, h;
    std::int16_t n;
    std::vector<Row> rows;
  } cases[] = {
      {"X^2", -2, 1, 5, {{4, -2}, {1, -1}, {0, 0}, {1, 1}, {4, 2}}},
      {"LN(X)", -1, 1, 4, {{0, 1}, {std::log(2.0), 2}}},
      {"SQRT(X)", 0, -1, 3, {{0, 0}, {0, -2}}},
      {"X^2", 3, 1, 1, {{9, 3}}},
      {"X^2", 3, 1, 0, {}},
      {"X^2", 3, 1, -4, {}},
  };
  for (const auto& c : cases) {
    const Text255 t = Add(c.text);
    MathError = true;
    const AnalysisList list = ValueTable(curves, c.x0, c.h, c.n, t, kSelectF);
    EXPECT_FALSE(MathError) << c.text;
    ASSERT_EQ(list.size(), c.rows.size()) << c.text;
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_NEAR(list[i].ValueA.Value(), c.rows[i].value, 1e-9) << c.text << i;
      EXPECT_EQ(list[i].ValueB.Value(), c.rows[i].x) << c.text << i;
    }
  }
}

TEST_F(ValueTableTest, OfADerivativeOfAnUnknownTextAndOfAFailedFormula) {
  const Text255 t = Add("X^3");
  const AnalysisList d2 = ValueTable(curves, 1, 1, 2, t, kSelectF2);
  ASSERT_EQ(d2.size(), 2u);
  // f'' = 6x, taken at the second point x = 2.
  EXPECT_EQ(d2[1].ValueA.Value(), 12);
  EXPECT_TRUE(ValueTable(curves, 1, 1, 2, "X^4", kSelectF).empty());
  Formula broken;
  broken.CompileError = true;
  EXPECT_TRUE(ValueList(broken, 0, 1, 5).empty());
}

}  // namespace
}  // namespace vdx::plot
