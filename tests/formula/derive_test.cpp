#include <cmath>

#include "formula_test_support.h"

namespace vdx::formula::testing {
namespace {

// f' and f'' as the plot view makes them: the derivative of the compiled function, then
// the derivative of f' compiled with its enclosing parentheses removed.
struct Derivatives {
  std::string first;
  std::string second;
};

Derivatives DeriveTwice(const std::string& text) {
  MathError = false;
  Formula f;
  f.CompileText(StripEnclosingParens(Normalize(text).view()).view());
  const Text255 first = f.Derive();
  Formula f1;
  f1.CompileText(StripEnclosingParens(first.view()).view());
  return {first.str(), f1.Derive().str()};
}

struct DeriveCase {
  const char* text;
  const char* first;
  const char* second;  // nullptr: not pinned
};

class DerivativeOf : public FormulaTest, public ::testing::WithParamInterface<DeriveCase> {};

TEST_P(DerivativeOf, GivesTheTexts) {
  const Derivatives d = DeriveTwice(GetParam().text);
  EXPECT_EQ(d.first, GetParam().first);
  if (GetParam().second) {
    EXPECT_EQ(d.second, GetParam().second);
  }
  EXPECT_FALSE(MathError);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DerivativeOf,
    ::testing::Values(
        DeriveCase{"X^2", "2*X^1", "2"}, DeriveCase{"X^3", "3*X^2", "(6*X)"},
        DeriveCase{"2*X", "2", "0"}, DeriveCase{"X^2-4", "(2*X)", nullptr},
        DeriveCase{"SIN(X)", "1*COS(X)", nullptr}, DeriveCase{"COS(X)", "1*(-SIN(X))", nullptr},
        DeriveCase{"SIN(2*X)", "2*COS(2*X)", "(4*(-SIN(2*X)))"},
        DeriveCase{"X*SIN(X)", "(SIN(X)+X*COS(X))", nullptr},
        DeriveCase{"SIN(X)/X", "(X*1*COS(X)-SIN(X))/SQR(X)", nullptr},
        DeriveCase{"LN(X)", "1/(X)", "-1/SQR(X)"}, DeriveCase{"E^X", "E^X", nullptr},
        DeriveCase{"2^X", "0.693147*2^X", nullptr}, DeriveCase{"X^X", "X^X*(LN(X)+1)", nullptr},
        DeriveCase{"X^K", "K*X^(K-1)", nullptr}, DeriveCase{"SQRT(X)", "1/(SQRT(X)*2)", nullptr},
        DeriveCase{"LOG(X)", "1/(X*2.3025851)", nullptr},
        DeriveCase{"TAN(X)", "1/(COS(X)^2)", nullptr},
        DeriveCase{"ARCTAN(X)", "1/(SQR(X)+1)", nullptr}, DeriveCase{"ABS(X)", "1*SIG(X)", "1"},
        DeriveCase{"SEK(X)", "1*(SIN(X)/SQR(COS(X)))", nullptr},
        DeriveCase{"COSEK(X)", "1*(-COS(X)/SQR(SIN(X)))", nullptr}, DeriveCase{"5", "0", "0"},
        // A factor's derivative that begins with "-" is pasted in parentheses.
        DeriveCase{"X*E^(-X)", "(E^(-X)+X*(-E^(-X)))", nullptr},
        DeriveCase{"X*0.5^X", "(0.5^X+X*-0.693147*0.5^X)", nullptr},  // a signed factor
        DeriveCase{"X^-1*2", "(2*(-X^-2))", nullptr},
        // A sum under LOG keeps its parentheses.
        DeriveCase{"LOG(X^2+1)", "(2*X)/((X^2+1)*2.3025851)", nullptr}));

TEST_F(FormulaTest, UserFunctionDerivesToItsArgumentsDerivative) {
  MathError = false;
  DefineFunction("G", "X^3");
  EXPECT_EQ(DeriveTwice("G(X)").first, "1");
  EXPECT_EQ(DeriveTwice("G(2*X)").first, "2");
}

TEST_F(FormulaTest, DerivativeOfENegativeXEvaluatesRight) {
  const Derivatives d = DeriveTwice("E^(-X)");
  const Outcome o = EvalText(d.first, 1);
  EXPECT_FALSE(o.error) << d.first;
  EXPECT_NEAR(o.value, -0.36787944, 1e-7) << d.first;
}

// Central differences of the function and of its f' stand for the true slopes.
TEST_F(FormulaTest, FirstAndSecondDerivativesEvaluateToTheSlopes) {
  FamilyK = 1.0;
  for (const char* text :
       {"X^3-2*X", "SIN(X)*COS(X)", "SQRT(X^2+1)/(X+2)", "E^(-X^2/2)", "LN(SQR(X)+1)*ARCTAN(X)",
        "X^2/X/2*3", "1/X^2",
        // Products and quotients with e^(-x), whose derivatives begin with a minus sign.
        "X*E^(-X)", "X^2*E^(-X)", "(X-1)*E^(-X)", "SIN(X)*E^(-X)", "E^(-X)/X", "2*E^(-X)",
        "-X*E^(-X)", "X^-2*E^(-X)", "0.5^X*X",
        // A sum under LOG; constant factors that fold to 0 in f'.
        "LOG(X^2+1)", "LOG(X-0.5)*X", "SIN(PI/4*X)", "2*COS(PI/2*X)", "K/2*X^2-2*X"}) {
    const Derivatives d = DeriveTwice(text);
    for (const double x : {0.7, 1.3, 2.5}) {
      const double h = 1e-4;
      const auto at = [&](const std::string& t, double where) {
        const Outcome o = EvalText(t, where);
        EXPECT_FALSE(o.error) << text << ": " << t << " at " << where;
        return o.value;
      };
      const std::string f1 = StripEnclosingParens(d.first).str();
      const std::string f2 = StripEnclosingParens(d.second).str();
      const double slope = (at(text, x + h) - at(text, x - h)) / (2 * h);
      const double curvature = (at(f1, x + h) - at(f1, x - h)) / (2 * h);
      EXPECT_NEAR(at(f1, x), slope, 1e-4 * (1 + std::fabs(slope))) << text << " -> " << f1;
      EXPECT_NEAR(at(f2, x), curvature, 1e-4 * (1 + std::fabs(curvature))) << text << " -> " << f2;
    }
  }
}

TEST_F(FormulaTest, DerivativesAreRefusedByTheirNormalisedLength) {
  const Derivatives d = DeriveTwice("SIN(X)/COS(X)/(X^2+1)/(LN(X)+SQRT(X))/(X^3+ARCTAN(X))");
  EXPECT_LE(d.first.size(), 255u);
  EXPECT_LE(d.second.size(), 255u);
  EXPECT_TRUE(MathError);
  // Cut right behind a "/", the text would compile (a trailing operator is ignored) to
  // something else: the length itself is the error.
  const Derivatives cut = DeriveTwice("SIN(X)/COT(X)/SQR(X)");
  EXPECT_EQ(cut.second.back(), '/');
  EXPECT_TRUE(MathError);
  // Longer than 255 characters only before it is normalised: f'' = -3x / (x^2 + 1)^2.5.
  const Derivatives fits = DeriveTwice("X/SQRT(X^2+1)");
  EXPECT_FALSE(MathError);
  for (const double x : {-2.0, 0.0, 0.5, 3.0})
    EXPECT_NEAR(EvalText(StripEnclosingParens(fits.second).str(), x).value,
                -3 * x / std::pow(x * x + 1, 2.5), 1e-9)
        << fits.second;
}

// Long chains of products and quotients make derivative pieces of many thousand
// characters; they are refused without normalising them all.
TEST_F(FormulaTest, DerivativesOfLongChainsAreRefused) {
  for (const char* op : {"*", "/"}) {
    std::string text = "X";
    while (text.size() < 250) text += op + std::string("X");
    MathError = false;
    const auto f = CompileFormula(text);
    ASSERT_FALSE(MathError) << text;
    EXPECT_EQ(f->Derive().size(), 255u);
    EXPECT_TRUE(MathError);
  }
}

}  // namespace
}  // namespace vdx::formula::testing
