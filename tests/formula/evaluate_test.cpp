/*
 * Pins the numbers and errors that formula evaluation gives, through compiled texts and through
 * direct calls of the arithmetic helpers. Failure is reported in the global flag MathError rather
 * than by the returned value, so tests that call the helpers or DefineFunction directly set the
 * flag themselves first. Tables cover ordinary values, refused arguments and powers too small to
 * represent; the later tests cover how an error spreads or is cleared, and how user functions may
 * refer to each other.
 */
#include <cmath>

#include "formula/maths.h"
#include "formula_test_support.h"

namespace vdx::formula::testing {
namespace {

// One formula text, the value put in for X, and the expected result; x has no effect where the
// text contains no X.
struct ValueCase {
  const char* text;
  double x;
  double value;
};

class ValueOf : public FormulaTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueOf, Evaluates) {
  const Outcome o = EvalText(GetParam().text, GetParam().x);
  EXPECT_FALSE(o.error);
  // The relative part scales with the result; the absolute 1e-12 keeps the check usable where 0 is
  // expected, as in the row with SIN near pi, which must vanish even after multiplying by 1000000.
  EXPECT_NEAR(o.value, GetParam().value, std::fabs(GetParam().value) * 1e-11 + 1e-12);
}

// Some rows fix conventions rather than mathematics: "!" rounds its argument, so 2.6 becomes 3 and
// gives 6, while 0 and -4 come back unchanged. E is 2.7182818 exactly, hence that constant in the
// expected values. A leading minus applies after the power, so -X^2 at 3 is -9, and X/2/4/5 at 40
// goes 20, 5, 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueOf,
    ::testing::Values(
        ValueCase{"X^2-4", 3, 5}, ValueCase{"-2*X", 3, -6}, ValueCase{"0^0", 0, 1},
        ValueCase{"0^2", 0, 0}, ValueCase{"(-2)^3", 0, -8}, ValueCase{"X^3", -2, -8},
        ValueCase{"X^2", -2, 4}, ValueCase{"10^11", 0, 1e11}, ValueCase{"X+X", 1e10, 2e10},
        ValueCase{"SIN(X)*1000000", 3.14159265358830, 0}, ValueCase{"!(12)", 0, 479001600},
        ValueCase{"!(X)", 2.6, 6}, ValueCase{"!(0)", 0, 0}, ValueCase{"!(-4)", 0, -4},
        ValueCase{"SQR(X)", 1e15, 1e30}, ValueCase{"SIG(-3)", 0, -1}, ValueCase{"ABS(-3)", 0, 3},
        ValueCase{"E", 0, 2.7182818}, ValueCase{"X^0.5", 2, 1.4142135623731},
        ValueCase{"ARCCOS(0)", 0, 1.57079632679415}, ValueCase{"ARCCOT(0)", 0, 1.57079632679415},
        ValueCase{"TANH(1)", 0, 0.761594155955765}, ValueCase{"ARSINH(1)", 0, 0.881373587019543},
        ValueCase{"ARCOSH(2)", 0, 1.31695789692482}, ValueCase{"ARTANH(0.5)", 0, 0.549306144334055},
        ValueCase{"ARCOTH(2)", 0, 0.549306144334055}, ValueCase{"LOG(1000)", 0, 3},
        ValueCase{"SEK(0)", 0, 1}, ValueCase{"COT(1)", 0, 0.642092615934331},
        // A trailing product with a group, a divisor with its power or sign, and
        // products and quotients applied left to right.
        ValueCase{"X^2-E^(X)", 2, 4 - 2.7182818 * 2.7182818}, ValueCase{"-X^(X)", 2, -4},
        ValueCase{"-E^(-X)", 1, -1 / 2.7182818}, ValueCase{"2/X^2", 2, 0.5},
        ValueCase{"X/-2", 3, -1.5}, ValueCase{"X/2*3", 2, 3}, ValueCase{"6/X/2*3", 1, 9},
        ValueCase{"X/2/4/5", 40, 1}, ValueCase{"X^2/X/2*3", 2, 3}, ValueCase{"2*X/4", 2, 1},
        ValueCase{"X^X^2*3", 2, 48}, ValueCase{"X^101", -1, -1}, ValueCase{"X^66", -1, 1},
        ValueCase{"X^-65", -1, -1}, ValueCase{"-X^2", 3, -9}, ValueCase{"X-2*X", 3, -3}));

// Many rows sit just past a limit. 2^40 needs the exponent 40 * ln 2 = 27.7, above 27.5, and 13! =
// 6227020800 exceeds 2147483647 where 12! still fits. X*X fails at 50000, yet SQR(X) accepts 1e15
// and fails only at 1e16. ARCSIN refuses even 1 and -1.
TEST_F(FormulaTest, RangeAndDomainErrors) {
  const struct {
    const char* text;
    double x;
  } cases[] = {{"0^(-1)", 0},    {"X^(-1)", 0},      {"(-2)^0.5", 0},   {"X^0.5", -2},
               {"2^X", 40},      {"10^X", 12},       {"0.5^X", -40},    {"X*X", 50000},
               {"!(13)", 0},     {"!(X)", 3e9},      {"ARCSIN(1)", 0},  {"ARCSIN(-1)", 0},
               {"LN(0)", 0},     {"SQRT(-1)", 0},    {"LOG(0)", 0},     {"COTH(0)", 0},
               {"ARTANH(1)", 0}, {"ARCOTH(1)", 0},   {"SINH(28)", 0},   {"COSH(-28)", 0},
               {"SQR(X)", 1e16}, {"ARCOSH(0.5)", 0}, {"ARCOSH(-2)", 0}, {"1/X", 0},
               {"X+X", 1e38},    {"1E30/X", 1e-10},  {"COSEK(0)", 0}};
  for (const auto& c : cases) EXPECT_TRUE(EvalText(c.text, c.x).error) << c.text << " at " << c.x;
}

// Below e^-27.5 a power is 0, as a base below 1e-7 gives; only above e^27.5 it fails.
TEST_F(FormulaTest, PowersBelowTheLowerBoundAreZero) {
  // For 0.5^40 the exponent is -27.7, just below the bound. In X^3-3*X at 2^-16 only the cube
  // becomes 0, so exactly -3 * 2^-16 remains and no error is raised.
  const ValueCase cases[] = {
      {"0.5^40", 0, 0},  {"X^3", 1e-5, 0}, {"X^3", -5e-5, 0}, {"X^3-3*X", 0x1p-16, -3 * 0x1p-16},
      {"0.5^X", 100, 0}, {"10^X", -13, 0}, {"X^-3", 1e5, 0},  {"(-X)^(-65)", 1e3, 0}};
  for (const auto& c : cases) {
    const Outcome o = EvalText(c.text, c.x);
    EXPECT_FALSE(o.error) << c.text << " at " << c.x;
    // The comparison is exact, so the expected value is rounded to a Real6 as well.
    EXPECT_EQ(o.value, Real6(c.value).Value()) << c.text << " at " << c.x;
  }
  EXPECT_TRUE(EvalText("X^-3", 1e-5).error);  // its reciprocal is beyond the upper bound
}

// Comparing the printed text shows the digits themselves: 5^10 must be exactly 9765625, while the
// fractional exponent goes through the logarithm and carries its rounding.
TEST_F(FormulaTest, PowersRoundTheLogarithmFormButMultiplyWholeExponentsOut) {
  MathError = false;
  EXPECT_EQ(NumToText(Power(3.0, 20.5)).str(), "6039287737.5");  // ln 3 is rounded first
  EXPECT_EQ(NumToText(Power(5.0, 10.0)).str(), "9765625");
  EXPECT_FALSE(MathError);
}

TEST_F(FormulaTest, PowerWithZeroExponentClearsAnEarlierError) {
  MathError = true;
  EXPECT_EQ(Power(5.0, 0.0).Value(), 1.0);
  EXPECT_FALSE(MathError);
  const Outcome o = EvalText("LN(X)^0", 0);  // the base failed, the power clears it
  EXPECT_FALSE(o.error);
  EXPECT_EQ(o.value, 1.0);
}

// SQRT(-4) fails first, so the + X is not joined and the whole formula gives 0 instead of -4.
TEST_F(FormulaTest, ErrorStopsJoiningAndCompositesReturnZero) {
  MathError = false;
  auto f = CompileFormula("SQRT(X)+X");
  EXPECT_EQ(f->Evaluate(-4.0).Value(), 0.0);
  EXPECT_TRUE(MathError);
  MathError = true;
  EXPECT_EQ(Factorial(5), 0);  // refuses when an error is pending
  MathError = false;
  EXPECT_EQ(Factorial(5), 120);
  // Halves round away from zero; 3e9 is beyond 2147483647, so it gives 0 and the flag ends up set.
  EXPECT_EQ(SafeRound(2.5), 3);
  EXPECT_EQ(SafeRound(-2.5), -3);
  EXPECT_EQ(SafeRound(3e9), 0);
  EXPECT_TRUE(MathError);
}

TEST_F(FormulaTest, FamilyConstantsAndUserFunctionsAreRead) {
  FamilyK = 2.0;
  FamilyL = 3.0;
  FamilyM = -1.0;
  // 2 * 5 + 3 - 1 = 12.
  EXPECT_EQ(EvalText("K*X+L+M", 5).value, 12);
  MathError = false;
  // Defined in lower case but called as G: name and text match regardless of case.
  DefineFunction("g", "x^2+1");
  ASSERT_FALSE(MathError);
  EXPECT_EQ(EvalText("G(3)", 0).value, 10);
  EXPECT_EQ(EvalText("G(X)*2", 2).value, 10);
}

// A definition that would call itself, directly or through others, could never be
// evaluated: it is refused and the table stays as it was.
TEST_F(FormulaTest, DefinitionsThatCallThemselvesAreRefused) {
  MathError = false;
  DefineFunction("F", "X+1");
  DefineFunction("H", "X");
  // G calls H, and K calls G and F, so the cycles tried below close directly as well as over one
  // or two other functions.
  DefineFunction("G", "H(X)+1");
  DefineFunction("K", "G(X)+F(X)");
  ASSERT_FALSE(MathError);
  const struct {
    const char *name, *text;
  } cycles[] = {{"F", "F(X)+1"}, {"H", "G(X)*2"}, {"H", "K(X)"}, {"N", "N(X)"}, {"G", "SIN(G(X))"}};
  for (const auto& c : cycles) {
    // Cleared for each case; otherwise the first refusal would make the later checks pass by
    // themselves.
    MathError = false;
    DefineFunction(c.name, c.text);
    EXPECT_TRUE(MathError) << c.name << "=" << c.text;
  }
  EXPECT_EQ(TokenCount, 36) << "no name N";
  // G(2) = 2 + 1 and F(2) = 2 + 1 make 6, which shows that the refused texts for F, G and H
  // replaced nothing.
  EXPECT_EQ(EvalText("K(2)", 0).value, 6);
  MathError = false;
  DefineFunction("H", "F(X)*2");  // a function called twice is no cycle
  EXPECT_FALSE(MathError);
  // G was not defined again but uses the new H: H(2) = 6, G(2) = 7, and with F(2) = 3 the sum is
  // 10.
  EXPECT_EQ(EvalText("K(2)", 0).value, 10);
}

}  // namespace
}  // namespace vdx::formula::testing
