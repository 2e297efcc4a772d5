/*
 * Checks the set of functions that a plot holds. An added text is normalised, compiled and stored
 * as three neighbouring formulas: the function, its first and its second derivative. FunctionTexts
 * lists the newest function first, while formula indexes count from the oldest. Lookups compare
 * exact texts, so the tests keep the text that Add returns instead of the one they typed.
 */
#include "plot/curve_set.h"

#include <gtest/gtest.h>

#include <string>

#include "formula/state.h"
#include "plot_test_support.h"

namespace vdx::plot {
namespace {

using formula::MathError;
using testing::Nested;
using testing::PlotTest;

using CurveSetTest = PlotTest;

TEST_F(CurveSetTest, AddsAFunctionWithBothDerivatives) {
  const Text255 text = Add("x^2");
  EXPECT_EQ(text, "X^2");
  ASSERT_EQ(curves.FormulaCount(), 3);
  EXPECT_EQ(curves.FunctionTexts(), std::vector<Text255>{"X^2"});
  // At x = 3 the function gives 9, the first derivative 2 * 3 = 6 and the second 2.
  const double expected[] = {9, 6, 2};
  for (int i = 0; i < 3; ++i) {
    MathError = false;
    EXPECT_EQ(curves.FormulaAt(i)->Evaluate(3.0).Value(), expected[i]) << i;
    EXPECT_EQ(curves.FormulaAt(i)->Colour, CurveSet::kStartColour);
    EXPECT_FALSE(curves.FormulaAt(i)->CompileError);
  }
  EXPECT_FALSE(MathError);
}

TEST_F(CurveSetTest, ReAddingATextChangesNothing) {
  Add("X^2");
  Add("SIN(X)");
  // 17 is reduced to 17 - 16 = 1. The new colour must not reach the six formulas stored before,
  // which the loop below checks.
  curves.SetGraphColour(17);
  EXPECT_EQ(curves.GraphColour(), 1);
  MathError = true;  // a stale flag does not stop a known text
  Text255 again = "(X^2)";
  EXPECT_TRUE(curves.AddFunction(again));
  EXPECT_FALSE(MathError);
  EXPECT_EQ(curves.FormulaCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(curves.FormulaAt(i)->Colour, 14) << i;
}

TEST_F(CurveSetTest, EnclosingParenthesesAreStripped) {
  EXPECT_EQ(Add("((X+1))"), "X+1");
  // The first parenthesis closes before the star, so the outer pair does not enclose the whole
  // text and has to stay.
  EXPECT_EQ(Add("(X+1)*(X-1)"), "(X+1)*(X-1)");
}

TEST_F(CurveSetTest, ATextThatDoesNotCompileChangesNothing) {
  Add("X");
  for (const char* bad : {"SIN(X", "2X", "X/0", "FOO(X)"}) {
    Text255 t = bad;
    // Cleared for each text, as the flag left by the one before would satisfy the check below.
    MathError = false;
    EXPECT_FALSE(curves.AddFunction(t)) << bad;
    EXPECT_TRUE(MathError) << bad;
    EXPECT_EQ(curves.FormulaCount(), 3);
    EXPECT_EQ(curves.FunctionTexts().size(), 1u);
  }
}

TEST_F(CurveSetTest, AFailingDerivativeIsKeptMarked) {
  // The derivative texts grow with each nesting until they no longer fit 255 characters.
  const Text255 second_fails = Add(Nested(6));
  const Text255 first_fails = Add(Nested(12));
  // Selector 1 gives the index of the function; its derivatives follow at + 1 and + 2. A failed
  // derivative keeps its place, so this arithmetic holds for it too.
  const int a = curves.FindFunction(second_fails, 1);
  const int b = curves.FindFunction(first_fails, 1);
  EXPECT_FALSE(curves.FormulaAt(a + 1)->CompileError);
  EXPECT_TRUE(curves.FormulaAt(a + 2)->CompileError);
  EXPECT_FALSE(curves.FormulaAt(b)->CompileError);
  EXPECT_TRUE(curves.FormulaAt(b + 1)->CompileError);
  EXPECT_TRUE(curves.FormulaAt(b + 2)->CompileError);
  EXPECT_FALSE(MathError);
  // A derivative that failed has no text to show.
  EXPECT_FALSE(curves.CurveText(second_fails, 2).empty());
  EXPECT_EQ(curves.CurveText(second_fails, 3), "");
  EXPECT_EQ(curves.CurveText(first_fails, 2), "");
}

TEST_F(CurveSetTest, FindFunctionCountsFromTheFirstAdded) {
  const Text255 a = Add("X^2");
  const Text255 b = Add("SIN(X)");
  EXPECT_EQ(curves.FunctionTexts(), (std::vector<Text255>{b, a}));
  const struct {
    Text255 text;
    int selector;
    int index;
  } cases[] = {
      {a, 1, 0}, {a, 2, 1},  {a, 3, 2},  {b, 1, 3},      {b, 4, 3},      {b, 5, 4},
      {b, 6, 5}, {b, 0, -1}, {b, 7, -1}, {"X^3", 1, -1}, {"x^2", 1, -1},  // exact texts only
  };
  // Selectors 4 to 6 name the same formulas as 1 to 3. For b, the second function added, selector
  // 5 gives 3 * 1 + (5 - 1) % 3 = 4.
  for (const auto& c : cases)
    EXPECT_EQ(curves.FindFunction(c.text, c.selector), c.index) << c.text.str() << c.selector;
  EXPECT_EQ(curves.FormulaAt(-1), nullptr);
  EXPECT_EQ(curves.FormulaAt(6), nullptr);
}

TEST_F(CurveSetTest, ClearForgetsEverything) {
  const Text255 a = Add("X^2");
  curves.ClearFunctions();
  EXPECT_EQ(curves.FormulaCount(), 0);
  EXPECT_TRUE(curves.FunctionTexts().empty());
  EXPECT_EQ(curves.FindFunction(a, 1), -1);
}

}  // namespace
}  // namespace vdx::plot
