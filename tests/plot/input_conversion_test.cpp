/*
 * Checks how text typed into input fields becomes numbers. EvaluateInput compiles a field as a
 * formula and, if asked, evaluates it at x = 1; ReadAnalysisSettings does so for several fields
 * and keeps the function text as typed. Failure shows in the global MathError, which a later
 * success does not clear, so callers reset it first.
 */
#include "plot/input_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "formula/state.h"

namespace vdx::plot {
namespace {

using formula::MathError;

class InputConversionTest : public ::testing::Test {
 protected:
  void SetUp() override { formula::ResetFormulaState(); }
};

TEST_F(InputConversionTest, FieldsAreFormulasEvaluatedAtOne) {
  const struct {
    const char* text;
    double value;
  } accepted[] = {
      {"2*PI", 6.2831853071766},  {" 2 * pi ", 6.2831853071766}, {"x+1", 2},
      {"2147483646", 2147483646}, {"-2147483646", -2147483646},  {"-0.5", -0.5},
  };
  for (const auto& c : accepted) {
    MathError = false;
    EXPECT_NEAR(EvaluateInput(c.text, true).Value(), c.value, 1e-9) << c.text;
    EXPECT_FALSE(MathError) << c.text;
  }
  // Values must stay below 2147483647 in magnitude: 2147483646 passes above, one more is refused.
  // 2^40 is a proper formula but lies beyond that limit.
  for (const char* refused : {"2147483647", "-2147483647", "2^40", "2X", "SIN(", "LN(0)", "1/0"}) {
    MathError = false;
    EvaluateInput(refused, true);
    EXPECT_TRUE(MathError) << refused;
  }
}

TEST_F(InputConversionTest, WithoutEvaluationOnlyTheCompilerJudges) {
  MathError = false;
  // Evaluated at one, the text would give 3; the 0 shows that it was compiled and no more.
  EXPECT_EQ(EvaluateInput("3*X", false), 0.0);
  EXPECT_FALSE(MathError);
  EvaluateInput("3*", false);
  EvaluateInput("2X", false);
  EXPECT_TRUE(MathError);
}

TEST_F(InputConversionTest, AnEarlierErrorStays) {
  MathError = true;
  EXPECT_EQ(EvaluateInput("2", true), 2.0);  // still read, but the earlier error stays
  EXPECT_TRUE(MathError);
}

TEST_F(InputConversionTest, AnalysisSettingsNeedAFunction) {
  MathError = false;
  const AnalysisRequest r = ReadAnalysisSettings("-2*PI", "10", "0.1", "x^2", 2);
  EXPECT_FALSE(MathError);
  EXPECT_NEAR(r.From.Value(), -6.2831853071766, 1e-9);
  EXPECT_EQ(r.To, 10.0);
  EXPECT_EQ(r.Step, 0.1);
  EXPECT_EQ(r.FunctionText, "x^2");
  EXPECT_EQ(r.Selection, 2);
  for (const char* blank : {"", "   "}) {
    MathError = false;
    ReadAnalysisSettings("-10", "10", "0.1", blank, 1);
    EXPECT_TRUE(MathError) << '"' << blank << '"';
  }
  MathError = false;
  // The upper bound exceeds the limit for fields, so one bad number is enough to set the flag.
  ReadAnalysisSettings("-10", "3000000000", "0.1", "x", 1);
  EXPECT_TRUE(MathError);
}

}  // namespace
}  // namespace vdx::plot
