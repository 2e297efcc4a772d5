#include "formula/flat_formula.h"

#include <cmath>

#include "formula_test_support.h"

namespace vdx::formula::testing {
namespace {

// The flat form must agree with the node chain to the bit, errors included.
void ExpectSameAsTree(const Formula& tree, double x, const std::string& what) {
  const auto flat = FlatFormula::Build(tree);
  ASSERT_TRUE(flat) << what;
  MathError = false;
  const Real6 expected = tree.Evaluate(x);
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
  const char* texts[] = {"X^2-4",
                         "SIN(X)*COS(X)",
                         "3*X^3-2*X^2+X-5",
                         "SQRT(X^2+1)/(X+2)",
                         "E^(-X^2/2)",
                         "LN(ABS(X)+1)*ARCTAN(X)",
                         "6/X/2*3",
                         "-X^(X)",
                         "X^2-E^(X)",
                         "LN(X)^0",
                         "SQRT(X)+X",
                         "K*X+G(X)",
                         "!(X)",
                         "X*X*X*X*X*X*X",
                         "1/X",
                         "-SIN(X)",
                         "(X+1)*(X-1)/(X-2)",
                         "X/-2",
                         "TAN(X)*COT(X)",
                         "ARCSIN(X/4)+ARCOSH(X)",
                         "-X-X-X-X",
                         "PI*E-X",
                         "X^X^2*3"};
  for (const char* text : texts) {
    MathError = false;
    const auto tree = CompileFormula(text);
    ASSERT_FALSE(MathError) << text;
    for (double x : {-3.0, -1.0, -0.5, 0.0, 1e-10, 0.5, 1.0, 2.0, 3.0, 7.25, 50000.0})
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

TEST_F(FormulaTest, FlatFormRefusesTreesDeeperThanItsStack) {
  auto tree = std::make_unique<Formula>();
  Formula* tail = tree.get();
  for (int i = 0; i < 300; ++i) {
    tail->NextNode = std::make_unique<Formula>();
    tail = tail->NextNode.get();
    tail->Token = 1;
  }
  EXPECT_FALSE(FlatFormula::Build(*tree));
}

}  // namespace
}  // namespace vdx::formula::testing
