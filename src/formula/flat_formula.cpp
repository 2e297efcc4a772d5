#include "formula/flat_formula.h"

#include <cmath>

#include "formula/evaluation.h"

namespace vdx::formula {
namespace {

using evaluation::JoinBy;

const Real6 kE = ConstE();
const Real6 kPi = ConstPi();

bool IsLoneOperand(const Formula& n, std::uint8_t token) {
  return n.Token == token && !n.Arg && !n.NextNode;
}

const Real6& FamilyConstant(std::uint8_t token) {
  return token == 4 ? FamilyK : token == 5 ? FamilyL : FamilyM;
}

// Each run of join steps lists the operators in the order + * / ^ ("-" joins as "+").
int OperatorIndex(char op) {
  switch (op) {
    case '*':
      return 1;
    case '/':
      return 2;
    case '^':
      return 3;
    default:
      return 0;
  }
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
  if (n.Op == '-') code_.push_back(Make(Step::kNegate));
  return !n.NextNode || EmitRest(*n.NextNode, depth);
}

bool FlatFormula::EmitOwnValue(const Formula& n, int depth) {
  const bool keeps_argument = n.Token == 0 || n.Token == 32;
  if (n.Arg) {
    if (!Emit(*n.Arg, depth)) return false;
  } else if (n.Token > 6) {
    code_.push_back(Make(Step::kPushValue));
  }
  if (n.Arg && keeps_argument) return true;
  if (n.Arg && n.Token <= 6) code_.push_back(Make(Step::kPop));
  switch (n.Token) {
    case 0:
      code_.push_back(Make(Step::kPushValue, 0, false, 0, n.NumberValue));
      break;
    case 1:
      code_.push_back(Make(Step::kPushX));
      break;
    case 2:
      code_.push_back(Make(Step::kPushValue, 0, false, 0, kE));
      break;
    case 3:
      code_.push_back(Make(Step::kPushValue, 0, false, 0, kPi));
      break;
    case 4:
    case 5:
    case 6:
      code_.push_back(Make(Step::kPushFamily, n.Token));
      break;
    default:
      code_.push_back(
          Make(n.Token < kFirstUserToken ? Step::kFunction : Step::kUserFunction, n.Token));
  }
  return true;
}

bool FlatFormula::EmitRest(const Formula& rest, int depth) {
  const bool negated = rest.Op == '-';
  const auto join = [&](Step first_of_run) {
    return static_cast<Step>(static_cast<int>(first_of_run) + OperatorIndex(rest.Op));
  };
  if (IsLoneOperand(rest, 0)) {
    const Real6 w = evaluation::Significant(negated ? -rest.NumberValue : rest.NumberValue);
    const bool whole =
        w.Value() == std::trunc(w.Value()) && std::fabs(w.Value()) <= kMaxMultipliedExponent;
    if (rest.Op == '^' && whole) {
      code_.push_back(Make(Step::kPowerInteger, 0, false, static_cast<std::int32_t>(w.Value())));
    } else {
      code_.push_back(Make(join(Step::kAddValue), 0, false, 0, w));
    }
    return true;
  }
  if (IsLoneOperand(rest, 1)) {
    code_.push_back(Make(join(Step::kAddX), 0, negated));
    return true;
  }
  const std::size_t skip = code_.size();
  code_.push_back(Make(Step::kSkipIfError));
  if (!Emit(rest, depth + 1)) return false;
  code_.push_back(Make(join(Step::kAdd)));
  code_[skip].count = static_cast<std::int32_t>(code_.size());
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
    Real6& v = stack[top < 0 ? 0 : top].v;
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
        v = ApplyFunction(in.token, v);
        break;
      case Step::kUserFunction:
        v = evaluation::CallUserFunction(in.token, v);
        break;
      case Step::kNegate:
        v = -v;
        break;
      case Step::kSkipIfError:
        if (MathError) pc = static_cast<std::size_t>(in.count) - 1;
        break;
      case Step::kAdd:
        --top;
        stack[top].v = JoinBy<'+'>(stack[top].v, v);
        break;
      case Step::kMultiply:
        --top;
        stack[top].v = JoinBy<'*'>(stack[top].v, v);
        break;
      case Step::kDivide:
        --top;
        stack[top].v = JoinBy<'/'>(stack[top].v, v);
        break;
      case Step::kPower:
        --top;
        stack[top].v = JoinBy<'^'>(stack[top].v, v);
        break;
      case Step::kAddValue:
        if (!MathError) v = JoinBy<'+'>(v, in.value);
        break;
      case Step::kMultiplyValue:
        if (!MathError) v = JoinBy<'*'>(v, in.value);
        break;
      case Step::kDivideValue:
        if (!MathError) v = JoinBy<'/'>(v, in.value);
        break;
      case Step::kPowerValue:
        if (!MathError) v = JoinBy<'^'>(v, in.value);
        break;
      case Step::kPowerInteger:
        if (!MathError) v = PowerByInteger(evaluation::Significant(v), in.count);
        break;
      case Step::kAddX:
        if (!MathError) v = JoinBy<'+'>(v, in.negated ? -x : x);
        break;
      case Step::kMultiplyX:
        if (!MathError) v = JoinBy<'*'>(v, in.negated ? -x : x);
        break;
      case Step::kDivideX:
        if (!MathError) v = JoinBy<'/'>(v, in.negated ? -x : x);
        break;
      case Step::kPowerX:
        if (!MathError) v = JoinBy<'^'>(v, in.negated ? -x : x);
        break;
    }
  }
  return stack[0].v;
}

}  // namespace vdx::formula
