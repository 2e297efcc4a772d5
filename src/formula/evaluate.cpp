#include "formula/evaluation.h"
#include "formula/formula.h"
#include "formula/maths.h"
#include "formula/state.h"

namespace vdx::formula {
namespace {

const Real6 kE = ConstE();
const Real6 kPi = ConstPi();
// A user function whose definition calls itself (through redefinition or a loaded file)
// must end in an error, not in an endless descent.
constexpr int kMaxUserCallDepth = 64;
int user_call_depth = 0;

}  // namespace

Real6 evaluation::CallUserFunction(int code, Real6 argument) {
  const Formula* f = UserFormulas[code].get();
  if (!f) return argument;
  if (user_call_depth >= kMaxUserCallDepth) {
    MathError = true;
    return Real6();
  }
  ++user_call_depth;
  const Real6 v = f->Evaluate(argument);
  --user_call_depth;
  return v;
}

namespace {

Real6 OwnValue(const Formula& n, Real6 x, Real6 v) {
  switch (n.Token) {
    case 0:
      return n.Arg ? v : n.NumberValue;
    case 1:
      return x;
    case 2:
      return kE;
    case 3:
      return kPi;
    case 4:
      return FamilyK;
    case 5:
      return FamilyL;
    case 6:
      return FamilyM;
    case 32:
      return v;
    default:
      return n.Token < kFirstUserToken ? ApplyFunction(n.Token, v)
                                       : evaluation::CallUserFunction(n.Token, v);
  }
}

}  // namespace

Real6 Formula::Evaluate(Real6 x) const {
  Real6 v;
  if (Arg) v = Arg->Evaluate(x);
  v = OwnValue(*this, x, v);
  if (Op == '-') v = -v;
  if (NextNode && !MathError) v = evaluation::Join(NextNode->Op, v, NextNode->Evaluate(x));
  return v;
}

}  // namespace vdx::formula
