/*
 * Checks the path of a formula text through Normalize, CompileFormula and EvalText, and the single
 * steps RemoveNeutral, ReplaceAll, SumConstants and MatchParen on their own. Results come back as
 * texts, trees or values, while errors go to the shared flag MathError, so a test that reads it
 * clears it first. UsesFamilyConstants is shared in the same way and describes the latest compile.
 */
#include <string>

#include "formula_test_support.h"

namespace vdx::formula::testing {
namespace {

struct TextCase {
  const char* input;
  const char* expected;
};

// WithParamInterface adds only the parameter, since FormulaTest already brings the gtest base
// class that TestWithParam would add again.
class NormalizeCase : public FormulaTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(NormalizeCase, GivesTheText) {
  MathError = false;
  EXPECT_EQ(Normalize(GetParam().input).str(), GetParam().expected);
  EXPECT_FALSE(MathError);
}

// The texts pin the exact output, not the simplest form: "3+X+4" becomes "X+7", but "X+2+3*X+4"
// keeps its 2 and 4 apart, and "X*1^2" stops at "X*1".
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizeCase,
    ::testing::Values(
        TextCase{"x^2 + 1", "X^2+1"}, TextCase{"2*3*X", "6*X"}, TextCase{"X*2*3", "X*6"},
        TextCase{"2^3", "8"}, TextCase{"1/2*X", "0.5*X"}, TextCase{"X/X", "1"},
        TextCase{"X^0", "1"}, TextCase{"X--2", "X+2"}, TextCase{"X+-2", "X-2"},
        TextCase{"(((X+1)))", "(X+1)"}, TextCase{"(2)*X", "2*X"}, TextCase{"X*0", "0"},
        TextCase{"X*0+1", "1"}, TextCase{"0*X+1", "0+1"}, TextCase{"3-3", "0"}, TextCase{"", "0"},
        TextCase{"+", "0"}, TextCase{"SIN()", "SIN(0)"}, TextCase{"X^2^3", "X^8"},
        TextCase{"3+X+4", "X+7"}, TextCase{"0.1+0.2", "0.3"}, TextCase{"X+2+3*X+4", "X+2+3*X+4"},
        TextCase{"(1*X)", "(X)"}, TextCase{"X*12", "X*12"}, TextCase{"X*1^2", "X*1"},
        TextCase{"X*(1/3)", "X*0.333333"}, TextCase{"sin(x)/sin(x)", "1"},
        // A quotient after "/" or under "^" keeps its value.
        TextCase{"X^2/2", "X^2/2"}, TextCase{"X/2/4", "X/2/4"}, TextCase{"8/2/2", "2"},
        TextCase{"X/1*2", "X*2"}, TextCase{"X^1", "X"}, TextCase{"X*1", "X"}, TextCase{"1*X", "X"},
        TextCase{"-X*0+1", "1"}, TextCase{"3-(-2)", "5"}, TextCase{"(-2)^2", "4"},
        TextCase{"SIN((X))", "SIN(X)"},
        // A sum of constants that prints as 0 keeps its sign.
        TextCase{"X-0.0000005", "X-0"}, TextCase{"X+0.0000005", "X+0"}));

TEST_F(FormulaTest, RemoveNeutralStepsOnTheirOwn) {
  EXPECT_EQ(RemoveNeutral("0*", "X+0*SIN(X)"), "X+0");
  // The first "0*" here is the tail of 10, so cutting it would turn 10*X into another term.
  EXPECT_EQ(RemoveNeutral("0*", "10*X+0*X"), "10*X+0*X");
  EXPECT_EQ(RemoveNeutral("1*", "21*X"), "21*X");
  EXPECT_EQ(RemoveNeutral("*1", "X*12"), "X*12");
  EXPECT_EQ(RemoveNeutral("^1", "X^1+X^1"), "X+X");
  // A sign behind "*", "/" or "^" needs the number after it.
  EXPECT_EQ(RemoveNeutral("1*", "X*-1*(X+1)"), "X*-1*(X+1)");
  // Dropping "1*" would leave X^-2: at X = 2 that is 0.25 instead of 1.
  EXPECT_EQ(RemoveNeutral("1*", "X^-1*2"), "X^-1*2");
  EXPECT_EQ(RemoveNeutral("1*", "-1*X"), "-X");
  EXPECT_EQ(ReplaceAll("--", "+", "X----2"), "X++2");
  EXPECT_EQ(SumConstants("-3+X"), "+X-3");
}

TEST_F(FormulaTest, NormalizeReportsConstantErrors) {
  // Each text fails on its constants alone, before any X is given a value.
  for (const char* text : {"X/0", "100000*100000", "(-8)^(1/3)", "2^40"}) {
    MathError = false;
    Normalize(text);
    EXPECT_TRUE(MathError) << text;
  }
}

TEST_F(FormulaTest, AnUnmatchedParenthesisIsSkippedAndTheRestNormalized) {
  MathError = false;
  // Three parentheses open and two close: "((2))" still shrinks to 2, and the outermost one stays
  // in the text.
  EXPECT_EQ(Normalize("(X+((2))").str(), "(X+2");
  EXPECT_TRUE(MathError);
}

// Products need a written "*", and a sign behind "*" needs a number: "2*-X" fails, while "X*-2"
// compiles in the next test.
TEST_F(FormulaTest, SyntaxErrorsAreRefused) {
  for (const char* text :
       {"2X", "X2", "SIN X", "FOO(X)", "SIN(X)2", "(X+1)(X-1)", "SIN(X)COS(X)", "X)", "(X", "2*-X",
        "X*-SIN(X)", "2.5E-1", "X.5", "(X)X*2", "SIN", "X^(X+1)^2", "!(", "1E"})
    EXPECT_TRUE(CompileFails(text)) << text;
}

// An operator with nothing after it leaves its left side unchanged, so "X*" and "X^" both give 3
// at X = 3.
TEST_F(FormulaTest, AcceptedFormsCompile) {
  const struct {
    const char* text;
    double x;
    double value;
  } cases[] = {{"X*-2", 3, -6},
               {"X^-1", 4, 0.25},
               {".5", 0, 0.5},
               {"5.", 0, 5},
               {"1E2", 0, 100},
               {"X+", 3, 3},
               {"X*", 3, 3},
               {"X/", 3, 3},
               {"X^", 3, 3},
               {"", 3, 0},
               {"()", 3, 0},
               {"x^2 + 1", 2, 5},
               {"2*SIN(0)+PI", 0, 3.14159265358830}};
  for (const auto& c : cases) {
    const Outcome o = EvalText(c.text, c.x);
    EXPECT_FALSE(o.error) << c.text;
    EXPECT_NEAR(o.value, c.value, 1e-9) << c.text;
  }
}

TEST_F(FormulaTest, FamilyConstantsAreFlagged) {
  MathError = false;
  auto f = CompileFormula("K*X+L");
  EXPECT_FALSE(MathError);
  EXPECT_TRUE(UsesFamilyConstants);
  EXPECT_TRUE(f->UsesFamily);
  // Compiled only for its effect on the global flag, which must not stay set from the formula
  // before.
  CompileFormula("X+1");
  EXPECT_FALSE(UsesFamilyConstants);
}

TEST_F(FormulaTest, ToTextGivesTheChainForm) {
  MathError = false;
  EXPECT_EQ(CompileFormula("SIN(X)")->ToText().str(), "+SIN(+X)");
  EXPECT_EQ(CompileFormula("X^2-4")->ToText().str(), "++X^2-4");
  EXPECT_EQ(CompileFormula("0/SQR(4)")->ToText().str(), "+0/SQR(+4)");
  // The text starts just behind an opening parenthesis; the inner pair is skipped, and the result
  // counts from 1, which leaves 0 to mean no match.
  EXPECT_EQ(MatchParen("X+(1))*2"), 6u);
  EXPECT_EQ(MatchParen("X+1"), 0u);
  EXPECT_TRUE(MathError);
}

TEST_F(FormulaTest, HostileTextsNeitherCrashNorHang) {
  // 241 characters, below the 255 at which texts are cut, so the value can be checked too.
  std::string deep = std::string(120, '(') + "X" + std::string(120, ')');
  const Outcome nested = EvalText(deep, 2);
  EXPECT_FALSE(nested.error);
  EXPECT_EQ(nested.value, 2);
  const std::string noise[] = {std::string(255, '('),
                               std::string(255, ')'),
                               std::string(255, '^'),
                               std::string(255, '9'),
                               "X" + std::string(254, '!'),
                               std::string(127, '(') + std::string(128, '^'),
                               [] {
                                 std::string s;
                                 // Runs through the byte values 1 to 255, control characters
                                 // included.
                                 for (int i = 0; i < 255; ++i) s += static_cast<char>(i + 1);
                                 return s;
                               }()};
  for (const auto& t : noise) EvalText(t, 1);
  // Found by fuzzing: a quotient behind an unbalanced power chain.
  EvalText("S^+S^QRT(X*2+1)/(X+2)^L/M", 1);
  std::string sum;
  while (sum.size() < 250) sum += "X^X^2+";
  // The sum has 42 terms of 6 characters, 252 in all, and ends in a "+" without an operand.
  EvalText(sum, 1.5);
}

}  // namespace
}  // namespace vdx::formula::testing
