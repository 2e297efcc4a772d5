#include "formula/flat_formula.h"

#include "formula/evaluation.h"

namespace vdx::formula {
namespace {

const Real6 kE = ConstE();
const Real6 kPi = ConstPi();

bool IsLoneOperand(const Formula& n, std::uint8_t token) {
  return n.Token == token && !n.Arg && !n.NextNode;
}

const Real6& FamilyConstant(std::uint8_t token) {
  return token == 4 ? FamilyK : token == 5 ? FamilyL : FamilyM;
}

}  // namespace

std::optional<FlatFormula> FlatFormula::Build(const Formula& f) {
  FlatFormula flat;
  if (!flat.Emit(f, 1)) return std::nullopt;
  return flat;
}

bool FlatFormula::Emit(const Formula& n, int depth) {
  if (depth > kMaxStack) return false;
  if (!EmitOwnValue(n, depth)) return false;
  if (n.Op == '-') code_.push_back({Step::kNegate, 0, 0, false, 0, {}});
  return !n.NextNode || EmitRest(*n.NextNode, depth);
}

bool FlatFormula::EmitOwnValue(const Formula& n, int depth) {
  const bool keeps_argument = n.Token == 0 || n.Token == 32;
  if (n.Arg) {
    if (!Emit(*n.Arg, depth)) return false;
  } else if (n.Token > 6) {
    code_.push_back({Step::kPushValue, 0, 0, false, 0, Real6()});
  }
  if (n.Arg && keeps_argument) return true;
  if (n.Arg && n.Token <= 6) code_.push_back({Step::kPop, 0, 0, false, 0, {}});
  switch (n.Token) {
    case 0:
      code_.push_back({Step::kPushValue, 0, 0, false, 0, n.NumberValue});
      break;
    case 1:
      code_.push_back({Step::kPushX, 0, 0, false, 0, {}});
      break;
    case 2:
      code_.push_back({Step::kPushValue, 0, 0, false, 0, kE});
      break;
    case 3:
      code_.push_back({Step::kPushValue, 0, 0, false, 0, kPi});
      break;
    case 4:
    case 5:
    case 6:
      code_.push_back({Step::kPushFamily, 0, n.Token, false, 0, {}});
      break;
    default:
      code_.push_back({n.Token < kFirstUserToken ? Step::kFunction : Step::kUserFunction,
                       0,
                       n.Token,
                       false,
                       0,
                       {}});
  }
  return true;
}

bool FlatFormula::EmitRest(const Formula& rest, int depth) {
  const bool negated = rest.Op == '-';
  if (IsLoneOperand(rest, 0)) {
    code_.push_back(
        {Step::kJoinValue, rest.Op, 0, false, 0, negated ? -rest.NumberValue : rest.NumberValue});
    return true;
  }
  if (IsLoneOperand(rest, 1)) {
    code_.push_back({Step::kJoinX, rest.Op, 0, negated, 0, {}});
    return true;
  }
  const std::size_t skip = code_.size();
  code_.push_back({Step::kSkipIfError, 0, 0, false, 0, {}});
  if (!Emit(rest, depth + 1)) return false;
  code_.push_back({Step::kJoin, rest.Op, 0, false, 0, {}});
  code_[skip].target = static_cast<std::uint32_t>(code_.size());
  return true;
}

Real6 FlatFormula::Evaluate(Real6 x) const {
  // Uninitialised on purpose: every slot is written before it is read.
  union Slot {
    Slot() {}
    Real6 v;
  } stack[kMaxStack];
  int top = -1;
  const Instruction* code = code_.data();
  const std::size_t size = code_.size();
  for (std::size_t pc = 0; pc < size; ++pc) {
    const Instruction& in = code[pc];
    switch (in.step) {
      case Step::kPushValue:
        stack[++top].v = in.value;
        break;
      case Step::kPushX:
        stack[++top].v = x;
        break;
      case Step::kPushFamily:
        stack[++top].v = FamilyConstant(in.token);
        break;
      case Step::kPop:
        --top;
        break;
      case Step::kFunction:
        stack[top].v = ApplyFunction(in.token, stack[top].v);
        break;
      case Step::kUserFunction:
        stack[top].v = evaluation::CallUserFunction(in.token, stack[top].v);
        break;
      case Step::kNegate:
        stack[top].v = -stack[top].v;
        break;
      case Step::kSkipIfError:
        if (MathError) pc = in.target - 1;
        break;
      case Step::kJoin:
        --top;
        stack[top].v = evaluation::Join(in.op, stack[top].v, stack[top + 1].v);
        break;
      case Step::kJoinValue:
        if (!MathError) stack[top].v = evaluation::Join(in.op, stack[top].v, in.value);
        break;
      case Step::kJoinX:
        if (!MathError) stack[top].v = evaluation::Join(in.op, stack[top].v, in.negated ? -x : x);
        break;
    }
  }
  return stack[0].v;
}

}  // namespace vdx::formula
