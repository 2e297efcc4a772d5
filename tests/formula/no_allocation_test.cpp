// Evaluating a compiled formula must not allocate: the curve sweep and the analyses call it
// for every point. This binary counts every allocation made while evaluating.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "formula/flat_formula.h"
#include "formula/formula.h"
#include "formula/state.h"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace vdx::formula {
namespace {

TEST(Evaluate, AllocatesNothing) {
  ResetFormulaState();
  MathError = false;
  DefineFunction("G", "X^2+SIN(X)");
  FamilyK = 2.0;
  const char* texts[] = {
      "X^2-4",      "SIN(X)*COS(X)",          "3*X^3-2*X^2+X-5", "SQRT(X^2+1)/(X+2)",
      "E^(-X^2/2)", "LN(ABS(X)+1)*ARCTAN(X)", "G(X)*K-!(X)",     "LN(X)/X^X"};
  for (const char* text : texts) {
    MathError = false;
    const auto tree = CompileFormula(text);
    const auto flat = FlatFormula::Build(*tree);
    ASSERT_TRUE(flat);
    counting = true;
    for (double x = -3; x <= 3; x += 0.25) {
      MathError = false;
      tree->Evaluate(x);
      MathError = false;
      flat->Evaluate(x);
    }
    counting = false;
    EXPECT_EQ(allocations, 0) << text;
  }
  ResetFormulaState();
}

}  // namespace
}  // namespace vdx::formula
