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

// Nodes walked without an error, user function bodies as deep as an evaluation follows
// them; stops counting once past limit.
std::size_t CostFrom(const Formula& f, int depth, std::size_t limit) {
  std::size_t cost = 0;
  auto left = [&] { return cost < limit ? limit - cost : 0; };
  for (const Formula* n = &f; n && cost <= limit; n = n->NextNode.get()) {
    ++cost;
    if (n->Arg) cost += CostFrom(*n->Arg, depth, left());
    const Formula* body = n->Token >= kFirstUserToken ? UserFormulas[n->Token].get() : nullptr;
    if (body && depth < kMaxUserCallDepth) cost += CostFrom(*body, depth + 1, left());
  }
  return cost;
}

}  // namespace

std::size_t Formula::EvaluationCost(std::size_t limit) const {
  return CostFrom(*this, 0, limit);
}

Real6 Formula::Evaluate(Real6 x) const {
  Real6 v;
  if (Arg) v = Arg->Evaluate(x);
  v = OwnValue(*this, x, v);
  if (Op == '-') v = -v;
  if (NextNode && !MathError) v = evaluation::Join(NextNode->Op, v, NextNode->Evaluate(x));
  return v;
}

}  // namespace vdx::formula
