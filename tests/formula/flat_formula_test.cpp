#include "formula/flat_formula.h"

#include <cmath>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formula_test_support.h"

namespace vdx::formula::testing {
namespace {

// The flat form must agree with the node chain to the bit, errors included.
void ExpectSameAsTree(const Formula& tree, double x, const std::string& what) {
  const auto flat = FlatFormula::Build(tree);
  ASSERT_TRUE(flat) << what;
  MathError = false;
  const Real6 expected = tree.Evaluate(x);
  // Saved before the flag is cleared for the second run, or an error of the chain could pass for
  // one of the flat form.
  const bool expected_error = MathError;
  MathError = false;
  const Real6 actual = flat->Evaluate(x);
  EXPECT_EQ(actual.ToBytes(), expected.ToBytes()) << what << " at " << x;
  EXPECT_EQ(MathError, expected_error) << what << " at " << x;
}

TEST_F(FormulaTest, FlatFormAgreesWithTheChain) {
  MathError = false;
  DefineFunction("G", "X^2+1");
  FamilyK = 1.5;
  const char* texts[] = {
      "X^2-4", "SIN(X)*COS(X)", "3*X^3-2*X^2+X-5", "SQRT(X^2+1)/(X+2)", "E^(-X^2/2)",
      "LN(ABS(X)+1)*ARCTAN(X)", "6/X/2*3", "-X^(X)", "X^2-E^(X)", "LN(X)^0", "SQRT(X)+X",
      "K*X+G(X)", "!(X)", "X*X*X*X*X*X*X", "1/X", "-SIN(X)", "(X+1)*(X-1)/(X-2)", "X/-2",
      "TAN(X)*COT(X)", "ARCSIN(X/4)+ARCOSH(X)", "-X-X-X-X", "PI*E-X", "X^X^2*3",
      // Constant parts, failing ones and one that x^0 forgives.
      "X*SQR(+SQR(2))-(2*3)/SQR(2)", "LN(0)+X", "X+LN(0)", "X^(LN(0))", "SINH(LN(0))*X",
      // Constant bases: beyond the exponent bound, whole exponents, a failed exponent.
      "2^(X/3)-0.5^(X+1)", "10^(X*30)", "E^(X-X+2)*PI^(-X)", "E^(LN(0)*X)", "-E^(SIN(X))",
      // Powers below the lower bound, which are 0, beside ones beyond the upper bound.
      "X^3-3*X", "(X/1000)^5", "2*X^-3", "0.5^(X*20)", "X^(-X*20)", "(X*1E5)^(-3)"};
  for (const char* text : texts) {
    MathError = false;
    const auto tree = CompileFormula(text);
    ASSERT_FALSE(MathError) << text;
    for (double x : {-3.0, -1.0, -0.5, 0.0, 1e-10, 1e-5, 0.5, 1.0, 2.0, 3.0, 7.25, 50000.0})
      ExpectSameAsTree(*tree, x, text);
  }
}

TEST_F(FormulaTest, FlatFormAgreesOnUnusualNodes) {
  // Nodes only a loaded file can hold: a constant with an argument, a function without.
  Formula tree;
  tree.Token = 1;
  tree.Arg = CompileFormula("LN(X-5)");
  tree.NextNode = std::make_unique<Formula>();
  tree.NextNode->Op = '*';
  tree.NextNode->Token = 13;
  // At x = 1 the argument is LN(-4), which has no real value; at x = 6 it is LN(1) = 0.
  for (double x : {1.0, 6.0}) ExpectSameAsTree(tree, x, "loaded nodes");
  // A negated x raised to a power as a chain of its own: (-x)^2, not -(x^2).
  Formula square;
  square.Op = '-';
  square.Token = 1;
  square.NextNode = std::make_unique<Formula>();
  square.NextNode->Op = '^';
  square.NextNode->NumberValue = 3.0;
  for (double x : {-2.0, 0.0, 2.0}) ExpectSameAsTree(square, x, "negated power");
}

// Random formula texts over the whole language, failing points and all.
class RandomFormula {
 public:
  explicit RandomFormula(std::uint32_t seed) : random_(seed) {}

  // Joins one to four operands. Text and Operand call each other, and depth grows with each
  // parenthesis or function argument until Operand gives plain atoms beyond depth 3, which ends
  // the recursion.
  std::string Text(int depth = 0) {
    std::string t = Operand(depth);
    for (int n = Any(0, 3); n > 0; --n) t += kOperators[Any(0, 5)] + Operand(depth);
    return t;
  }
  double Point() {
    static constexpr double kSpecial[] = {0.0,   1.0,  -1.0, 2.0,   -2.0, 0.5,  1e-10,
                                          -1e-9, 1e-7, 1e5,  -1e5,  1e20, 1e38, -3.0,
                                          27.5,  64.0, 0.25, -0.75, 710.0};
    // About a third of the points come from the table. Any includes both ends, hence the size less
    // one.
    if (Any(0, 2) == 0) return kSpecial[Any(0, std::size(kSpecial) - 1)];
    return std::uniform_real_distribution<double>(-12.0, 12.0)(random_);
  }
  int Any(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  static constexpr const char* kOperators[] = {"+", "-", "*", "/", "^", "^"};
  // G and H are no built-ins: a test has to define them first, or texts that call them do not
  // compile.
  static constexpr const char* kFunctions[] = {
      "ABS",    "!",      "SQRT",   "SQR",    "LOG",    "LN",  "SIN",    "ARCSIN", "SINH",
      "ARSINH", "COS",    "ARCCOS", "COSH",   "ARCOSH", "TAN", "ARCTAN", "TANH",   "ARTANH",
      "COT",    "ARCCOT", "COTH",   "ARCOTH", "SEC",    "CSC", "SGN",    "G",      "H"};
  static constexpr const char* kAtoms[] = {"X",   "X", "X", "E",  "PI",    "K",  "2",  "3",
                                           "0.5", "0", "1", "10", "1E-10", "64", "65", "2.5"};

  std::string Operand(int depth) {
    const int kind = depth > 3 ? 0 : Any(0, 9);
    std::string sign = Any(0, 5) == 0 ? "-" : "";
    if (kind <= 4) return sign + kAtoms[Any(0, std::size(kAtoms) - 1)];
    if (kind <= 6) return sign + "(" + Text(depth + 1) + ")";
    if (kind == 7) return sign + "X^" + std::to_string(Any(-4, 6));
    return sign + kFunctions[Any(0, std::size(kFunctions) - 1)] + "(" + Text(depth + 1) + ")";
  }

  std::mt19937 random_;
};

// Runs check once with each block variant the build holds and the processor runs, and
// goes back to the variant chosen before.
template <typename Check>
void ForEachBlockVariant(Check check) {
  const std::string_view chosen = FlatFormula::BlockVariant();
  for (const std::string_view variant : FlatFormula::BlockVariants()) {
    if (!FlatFormula::UseBlockVariant(variant)) {
      std::cout << "block variant " << variant << " not run: the processor lacks it\n";
      continue;
    }
    SCOPED_TRACE("block variant " + std::string(variant));
    check();
  }
  ASSERT_TRUE(FlatFormula::UseBlockVariant(chosen));
}

// Each point alone and all together in blocks, with the flag set or clear before: the
// values and flags the chain gives.
void ExpectBlocksAsTheChain(const Formula& tree, const std::vector<Real6>& xs,
                            const std::string& what) {
  const auto flat = FlatFormula::Build(tree);
  ASSERT_TRUE(flat) << what;
  for (const bool before : {false, true}) {
    std::vector<Real6> ys(xs.size());
    std::unique_ptr<bool[]> errors(new bool[xs.size()]);
    std::fill_n(errors.get(), xs.size(), before);
    flat->EvaluateEach(xs, ys, {errors.get(), xs.size()});
    for (std::size_t i = 0; i < xs.size(); ++i) {
      MathError = before;
      const Real6 chain = tree.Evaluate(xs[i]);
      const bool chain_error = MathError;
      MathError = before;
      const Real6 single = flat->Evaluate(xs[i]);
      const std::string at =
          what + " at " + std::to_string(xs[i].Value()) + (before ? ", flag set" : ", flag clear");
      ASSERT_EQ(single.ToBytes(), chain.ToBytes()) << at;
      ASSERT_EQ(MathError, chain_error) << at;
      ASSERT_EQ(ys[i].ToBytes(), chain.ToBytes()) << at;
      ASSERT_EQ(errors[i], chain_error) << at;
    }
  }
}

// Derivatives repeat their parts (SIN(X) in the product rule, E^(-X^2/2) twice in f''),
// and the flat form computes each once: failing parts, a part after a failing one and
// the flag set before included.
TEST_F(FormulaTest, RepeatedPartsGiveWhatTheChainGives) {
  DefineFunction("G", "LN(X)*2");
  std::vector<std::string> texts = {"LN(X)+LN(X)*LN(X)",
                                    "SQRT(X)*(LN(0)+SQRT(X))",
                                    "G(X)+G(X)*G(X)",
                                    "E^(X/2)-SIN(E^(X/2))",
                                    "(LN(X)+SIN(X))*(LN(X)+SIN(X))",
                                    "SIN(X)+SIN(X)+SIN(X)+SIN(X)+COS(X)+COS(X)"};
  for (const char* f : {"SIN(X)*COS(X)", "E^(-X^2/2)", "LN(ABS(X)+1)*ARCTAN(X)",
                        "SQRT(X^2+1)/(X+2)", "X^X*LN(X)"}) {
    Text255 text = f;
    for (int order = 1; order <= 2; ++order) {
      MathError = false;
      text = StripEnclosingParens(CompileFormula(text.view())->Derive().view());
      texts.push_back(text.str());
    }
  }
  std::vector<Real6> xs;
  for (double x = -8; x <= 8; x += 0.125) xs.push_back(x);
  for (const double x : {1e-10, -1e-10, 1e-5, 700.0}) xs.push_back(x);
  ForEachBlockVariant([&] {
    for (const std::string& text : texts) {
      MathError = false;
      const auto tree = CompileFormula(text);
      ASSERT_FALSE(MathError) << text;
      ExpectBlocksAsTheChain(*tree, xs, text);
    }
  });
}

TEST_F(FormulaTest, BlockVariantsAreChosenByName) {
  const auto variants = FlatFormula::BlockVariants();
  ASSERT_FALSE(variants.empty());
  EXPECT_EQ(variants.back(), "baseline");
  const std::string_view chosen = FlatFormula::BlockVariant();
  // The best the processor runs: the first of the list it accepts.
  for (const std::string_view variant : variants) {
    if (FlatFormula::UseBlockVariant(variant)) {
      EXPECT_EQ(variant, chosen);
      break;
    }
  }
  EXPECT_TRUE(FlatFormula::UseBlockVariant("baseline"));
  EXPECT_FALSE(FlatFormula::UseBlockVariant("avx9"));
  EXPECT_EQ(FlatFormula::BlockVariant(), "baseline");
  EXPECT_TRUE(FlatFormula::UseBlockVariant(chosen));
}

// Blocks, flat form and chain agree on random formulas, the points' flags included.
void CompareOnRandomFormulas(std::uint32_t seed) {
  DefineFunction("G", "X^2+1");
  DefineFunction("H", "G(X)*SIN(X)");
  FamilyK = 1.5;
  RandomFormula random(seed);
  int failing = 0, compared = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::string text = random.Text();
    MathError = false;
    const auto tree = CompileFormula(text);
    if (MathError) continue;
    const auto flat = FlatFormula::Build(*tree);
    ASSERT_TRUE(flat) << text;
    // Block ends, a partly filled last block and a single point.
    const std::size_t points = std::vector<std::size_t>{1, 63, 64, 65, 150}[round % 5];
    std::vector<Real6> xs(points), ys(points);
    std::unique_ptr<bool[]> errors(new bool[points]);
    std::vector<bool> before(points);
    for (std::size_t i = 0; i < points; ++i) {
      xs[i] = random.Point();
      before[i] = errors[i] = random.Any(0, 7) == 0;
    }
    MathError = true;
    flat->EvaluateEach(xs, ys, {errors.get(), points});
    ASSERT_TRUE(MathError) << "left as it was";
    for (std::size_t i = 0; i < points; ++i) {
      MathError = before[i];
      const Real6 chain = tree->Evaluate(xs[i]);
      const bool chain_error = MathError;
      MathError = before[i];
      const Real6 single = flat->Evaluate(xs[i]);
      ASSERT_EQ(single.ToBytes(), chain.ToBytes()) << text << " at " << xs[i].Value();
      ASSERT_EQ(MathError, chain_error) << text << " at " << xs[i].Value();
      ASSERT_EQ(ys[i].ToBytes(), chain.ToBytes()) << text << " at " << xs[i].Value();
      ASSERT_EQ(errors[i], chain_error) << text << " at " << xs[i].Value();
      failing += chain_error;
      ++compared;
    }
  }
  // Both kinds of points must have been met in numbers.
  EXPECT_GT(failing, compared / 10);
  EXPECT_LT(failing, compared * 9 / 10);
}

TEST_F(FormulaTest, BlocksFlatFormAndChainAgreeOnRandomFormulas) {
  ForEachBlockVariant([] { CompareOnRandomFormulas(14); });
}

// Products within a few roundings of the bound 2147483647, where the product alone cannot
// tell: every way against the bound's definition by the quotient rounded to a Real6.
void CompareNearTheProductBound() {
  const double bound = 2147483647.0;
  const auto over = [&](Real6 v, Real6 w) {
    return !(Magnitude(w) < Real6(bound / Magnitude(v)).Value());
  };
  std::mt19937_64 random(36);
  int beyond = 0, within = 0;
  for (int round = 0; round < 300; ++round) {
    // A constant factor on either side, and x times a value of its own.
    const int factor = static_cast<int>(random() % 10000000) + 1;
    const std::string c = std::to_string(factor);
    const std::string text = std::vector<std::string>{"X*" + c, c + "*X", "X*ABS(X)"}[round % 3];
    MathError = false;
    const auto tree = CompileFormula(text);
    const auto flat = FlatFormula::Build(*tree);
    ASSERT_TRUE(flat);
    const double near = round % 3 == 2 ? std::sqrt(bound) : bound / factor;
    std::vector<Real6> xs;
    for (int d = -40; d <= 40; ++d) xs.push_back(near * (1.0 + d * 0x1p-42));
    std::vector<Real6> ys(xs.size());
    std::unique_ptr<bool[]> errors(new bool[xs.size()]());
    flat->EvaluateEach(xs, ys, {errors.get(), xs.size()});
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const Real6 x = xs[i];
      const Real6 v = round % 3 == 1 ? Real6(factor) : x;
      const Real6 w = round % 3 == 0 ? Real6(factor) : round % 3 == 1 ? x : Abs(x);
      const bool expected_error = over(v, w);
      const Real6 expected = expected_error ? v : v * w;
      MathError = false;
      const Real6 single = flat->Evaluate(x);
      ASSERT_EQ(MathError, expected_error) << text << " at " << x.Value();
      MathError = false;
      const Real6 chain = tree->Evaluate(x);
      ASSERT_EQ(MathError, expected_error) << text << " at " << x.Value();
      ASSERT_EQ(errors[i], expected_error) << text << " at " << x.Value();
      for (const Real6 y : {single, chain, ys[i]})
        ASSERT_EQ(y.ToBytes(), expected.ToBytes()) << text << " at " << x.Value();
      (expected_error ? beyond : within) += 1;
    }
  }
  EXPECT_GT(beyond, 5000);
  EXPECT_GT(within, 5000);
}

TEST_F(FormulaTest, ProductBoundAsTheRoundedQuotientDecides) {
  ForEachBlockVariant(CompareNearTheProductBound);
}

TEST_F(FormulaTest, FlatFormRefusesTreesDeeperThanItsStack) {
  auto tree = std::make_unique<Formula>();
  Formula* tail = tree.get();
  // The root and 300 more nodes hang in one line by NextNode. Each node is owned by the one before
  // it; tail merely points at the last.
  for (int i = 0; i < 300; ++i) {
    tail->NextNode = std::make_unique<Formula>();
    tail = tail->NextNode.get();
    tail->Token = 1;
  }
  EXPECT_FALSE(FlatFormula::Build(*tree));
}

}  // namespace
}  // namespace vdx::formula::testing
