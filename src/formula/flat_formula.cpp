#include "formula/flat_formula.h"

#include <algorithm>
#include <bit>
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

// The exponent of a rest "^n" that PowerByInteger computes, if it is one.
std::optional<int> WholeExponent(const Formula& rest) {
  if (rest.Op != '^' || !IsLoneOperand(rest, 0)) return std::nullopt;
  const double w = evaluation::Significant(rest.NumberValue).Value();
  if (w != std::trunc(w) || std::fabs(w) > kMaxMultipliedExponent) return std::nullopt;
  return static_cast<int>(w);
}

// The exponent n of a chain "x^n" (x, then a whole power, nothing more), if it is one.
std::optional<int> XToWholePower(const Formula& n) {
  if (n.Token != 1 || n.Arg || !n.NextNode) return std::nullopt;
  return WholeExponent(*n.NextNode);
}

// Whether a chain's value depends on nothing read when evaluating: no x, no family
// constant, no user function.
bool ReadsNothing(const Formula& n) {
  for (const Formula* p = &n; p; p = p->NextNode.get()) {
    if (p->Token == 1 || (p->Token >= 4 && p->Token <= 6) || p->Token >= kFirstUserToken)
      return false;
    if (p->Arg && !ReadsNothing(*p->Arg)) return false;
  }
  return true;
}

// The value of a chain's first node if it is a constant that Power may take as a base
// known ahead.
std::optional<Real6> ConstantBase(const Formula& n) {
  if (n.Arg || n.Op == '-' || n.Token > 3 || n.Token == 1) return std::nullopt;
  const Real6 a = n.Token == 0 ? n.NumberValue : n.Token == 2 ? kE : kPi;
  if (!IsPowerBase(evaluation::Significant(a))) return std::nullopt;
  return evaluation::Significant(a);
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

namespace {
std::uint64_t builds = 0;
}  // namespace

std::uint64_t FlatFormula::BuildCount() {
  return builds;
}

// Built twice where parts repeat: first to find them, then with them shared.
std::optional<FlatFormula> FlatFormula::Build(const Formula& f) {
  ++builds;
  FlatFormula flat;
  if (!flat.Emit(f, 1)) return std::nullopt;
  if (auto shared = flat.FindShared(); !shared.empty()) {
    const std::size_t plain_size = flat.code_.size();
    flat.code_.clear();
    flat.code_.reserve(plain_size + 3 * shared.size());
    flat.shared_ = std::move(shared);
    if (!flat.Emit(f, 1)) return std::nullopt;
  }
  flat.emitted_ = {};
  flat.shared_ = {};
  flat.max_depth_ = flat.StackDepth();
  return flat;
}

bool FlatFormula::Emit(const Formula& n, int depth) {
  return EmitShared(n, Part::kChain, [&] { return EmitChain(n, depth); });
}

bool FlatFormula::EmitOwnValue(const Formula& n, int depth) {
  return EmitShared(n, Part::kOwnValue, [&] { return EmitOwnValueSteps(n, depth); });
}

// The part's steps, with those that keep or reuse it where it is shared; every part
// emitted is listed for FindShared.
template <typename EmitSteps>
bool FlatFormula::EmitShared(const Formula& n, Part part, EmitSteps emit_steps) {
  const auto shared = std::find_if(shared_.begin(), shared_.end(), [&](const SharedPart& s) {
    return s.node == &n && s.part == part;
  });
  const bool is_shared = shared != shared_.end();
  const std::size_t begin = code_.size();
  if (is_shared)
    code_.push_back(Make(shared->first ? Step::kKeepEntry : Step::kReuse, shared->slot));
  if (!emit_steps()) return false;
  if (is_shared && shared->first) code_.push_back(Make(Step::kKeep, shared->slot));
  if (is_shared && !shared->first) code_[begin].count = static_cast<std::int32_t>(code_.size());
  // Only the first building looks for repeats.
  if (shared_.empty())
    emitted_.push_back({&n, part, begin, code_.size(), StepsHash(begin, code_.size())});
  return true;
}

// Enough of the steps to tell most parts apart (SameSteps decides): their count, the first
// few and the last. A jump's target counts from the part's beginning, so that parts at
// different places hash alike.
std::uint64_t FlatFormula::StepsHash(std::size_t begin, std::size_t end) const {
  constexpr std::size_t kHashed = 6;
  std::uint64_t hash = 14695981039346656037u;
  const auto mix = [&](std::uint64_t v) { hash = (hash ^ v) * 1099511628211u; };
  const auto mix_step = [&](const Instruction& in) {
    mix(static_cast<std::uint64_t>(in.step) << 8 | in.token);
    mix(static_cast<std::uint64_t>(
        in.step == Step::kSkipIfError ? in.count - static_cast<std::int32_t>(begin) : in.count));
    mix(std::bit_cast<std::uint64_t>(in.value.Value()));
  };
  mix(end - begin);
  for (std::size_t i = begin; i < end && i < begin + kHashed; ++i) mix_step(code_[i]);
  if (end > begin) mix_step(code_[end - 1]);
  return hash;
}

bool FlatFormula::SameSteps(const Emitted& a, const Emitted& b) const {
  if (a.hash != b.hash || a.end - a.begin != b.end - b.begin) return false;
  const auto offset = static_cast<std::int32_t>(b.begin) - static_cast<std::int32_t>(a.begin);
  for (std::size_t i = 0; i < a.end - a.begin; ++i) {
    const Instruction& x = code_[a.begin + i];
    const Instruction& y = code_[b.begin + i];
    const std::int32_t y_count = x.step == Step::kSkipIfError ? y.count - offset : y.count;
    if (x.step != y.step || x.token != y.token || x.negated != y.negated || x.count != y_count ||
        x.value.ToBytes() != y.value.ToBytes() || x.function != y.function ||
        x.value_after_error.ToBytes() != y.value_after_error.ToBytes() || x.fails != y.fails ||
        x.fails_after_error != y.fails_after_error)
      return false;
  }
  return true;
}

// The parts whose steps an earlier part repeats, longest first: each later one reuses
// the first one's value. A part within a reused one never runs when the reuse succeeds,
// so it is neither kept nor reused.
std::vector<FlatFormula::SharedPart> FlatFormula::FindShared() const {
  // Steps worth keeping a value for: a call, or a power through the logarithm. Keeping
  // and reusing cost about what ABS, SQR or SQRT of a block does.
  const auto costly = [](const Instruction& in) {
    const bool cheap = in.token == kAbs || in.token == kSqr || in.token == kSqrt;
    return (in.step == Step::kFunction && !cheap) || in.step == Step::kUserFunction ||
           in.step == Step::kPower || in.step == Step::kPowerValue || in.step == Step::kPowerX ||
           in.step == Step::kPowerXPower || in.step == Step::kPowerOfBase;
  };
  std::vector<const Emitted*> parts;
  for (const Emitted& e : emitted_) {
    // A node's own value that is its whole chain is listed once.
    const bool twin =
        !parts.empty() && parts.back()->begin == e.begin && parts.back()->end == e.end;
    if (!twin && std::any_of(code_.begin() + static_cast<std::ptrdiff_t>(e.begin),
                             code_.begin() + static_cast<std::ptrdiff_t>(e.end), costly))
      parts.push_back(&e);
  }
  // Only parts whose steps hash alike can repeat each other: most formulas have none.
  const auto by_hash = [](const Emitted* a, const Emitted* b) {
    return a->hash != b->hash ? a->hash < b->hash : a->begin < b->begin;
  };
  std::sort(parts.begin(), parts.end(), by_hash);
  std::vector<const Emitted*> candidates;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if ((i > 0 && parts[i - 1]->hash == parts[i]->hash) ||
        (i + 1 < parts.size() && parts[i + 1]->hash == parts[i]->hash))
      candidates.push_back(parts[i]);
  }
  if (candidates.empty()) return {};
  std::vector<const Emitted*> longest_first = candidates;
  std::stable_sort(
      longest_first.begin(), longest_first.end(),
      [](const Emitted* a, const Emitted* b) { return a->end - a->begin > b->end - b->begin; });
  std::vector<SharedPart> shared;
  std::vector<const Emitted*> reused;
  std::vector<const Emitted*> kept;  // by slot
  const auto within_reused = [&](const Emitted* p) {
    return std::any_of(reused.begin(), reused.end(),
                       [&](const Emitted* r) { return r->begin <= p->begin && p->end <= r->end; });
  };
  for (const Emitted* later : longest_first) {
    if (within_reused(later)) continue;
    const auto same_before = [&](const Emitted* p) {
      return p->end <= later->begin && SameSteps(*p, *later);
    };
    auto slot = std::find_if(kept.begin(), kept.end(), same_before) - kept.begin();
    if (slot == static_cast<std::ptrdiff_t>(kept.size())) {
      // The earliest of those with the same hash, which candidates holds in order.
      const auto [alike, alike_end] =
          std::equal_range(candidates.begin(), candidates.end(), later,
                           [](const Emitted* a, const Emitted* b) { return a->hash < b->hash; });
      const auto first = std::find_if(
          alike, alike_end, [&](const Emitted* p) { return !within_reused(p) && same_before(p); });
      if (first == alike_end || kept.size() == kMaxShared) continue;
      kept.push_back(*first);
      shared.push_back({(*first)->node, (*first)->part, static_cast<std::uint8_t>(slot), true});
    }
    shared.push_back({later->node, later->part, static_cast<std::uint8_t>(slot), false});
    reused.push_back(later);
  }
  return shared;
}

bool FlatFormula::EmitChain(const Formula& n, int depth) {
  if (depth > kMaxStack) return false;
  if (const auto constant = Folded(n)) {
    code_.push_back(*constant);
    return true;
  }
  if (const auto power = XToWholePower(n)) {
    code_.push_back(Make(Step::kPushXPower, 0, n.Op == '-', *power));
    return true;
  }
  if (!EmitOwnValue(n, depth)) return false;
  if (n.Op == '-') code_.push_back(Make(Step::kNegate));
  return !n.NextNode || EmitRest(*n.NextNode, depth, ConstantBase(n));
}

// A chain with more than one step whose value depends on nothing read when evaluating
// (derivative texts are full of them, such as SQR(+2)) becomes one step. Its value and
// error depend on the flag it meets, so it is evaluated for both.
std::optional<FlatFormula::Instruction> FlatFormula::Folded(const Formula& n) {
  if ((!n.Arg && !n.NextNode && n.Token <= 6) || !ReadsNothing(n)) return std::nullopt;
  const bool error = MathError;
  Instruction in = Make(Step::kPushConstant);
  MathError = false;
  in.value = n.Evaluate(Real6());
  in.fails = MathError;
  MathError = true;
  in.value_after_error = n.Evaluate(Real6());
  in.fails_after_error = MathError;
  MathError = error;
  return in;
}

bool FlatFormula::EmitOwnValueSteps(const Formula& n, int depth) {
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
      if (n.Token < kFirstUserToken) {
        code_.push_back(
            Make(Step::kFunction, n.Token, false, 0, Real6(), BuiltinFunctionFor(n.Token)));
      } else {
        code_.push_back(Make(Step::kUserFunction, n.Token));
      }
  }
  return true;
}

bool FlatFormula::EmitRest(const Formula& rest, int depth, std::optional<Real6> constant_base) {
  const bool negated = rest.Op == '-';
  const auto join = [&](Step first_of_run) {
    return static_cast<Step>(static_cast<int>(first_of_run) + OperatorIndex(rest.Op));
  };
  if (const auto n = WholeExponent(rest)) {
    code_.push_back(Make(Step::kPowerInteger, 0, false, *n));
    return true;
  }
  if (IsLoneOperand(rest, 0)) {
    const Real6 w = evaluation::Significant(negated ? -rest.NumberValue : rest.NumberValue);
    code_.push_back(Make(join(Step::kAddValue), 0, false, 0, w));
    return true;
  }
  // The rest is evaluated only with a clear flag, so a constant that does not fail then
  // joins as a number does.
  if (const auto constant = Folded(rest); constant && !constant->fails) {
    code_.push_back(Make(join(Step::kAddValue), 0, false, 0, constant->value));
    return true;
  }
  if (IsLoneOperand(rest, 1)) {
    code_.push_back(Make(join(Step::kAddX), 0, negated));
    return true;
  }
  if (const auto n = XToWholePower(rest)) {
    code_.push_back(Make(join(Step::kAddXPower), 0, negated, *n));
    return true;
  }
  const std::size_t skip = code_.size();
  code_.push_back(Make(Step::kSkipIfError));
  if (!Emit(rest, depth + 1)) return false;
  if (rest.Op == '^' && constant_base) {
    code_.push_back(Make(Step::kPowerOfBase, 0, false, 0, SafeLn(*constant_base)));
  } else {
    code_.push_back(Make(join(Step::kAdd)));
  }
  code_[skip].count = static_cast<std::int32_t>(code_.size());
  return true;
}

Real6 FlatFormula::Evaluate(Real6 x) const {
  // Not cleared on purpose: every slot is written before it is read.
  struct Slot {
    Slot() : v(Real6::Unset{}) {}
    Real6 v;
  } stack[kMaxStack + 1];
  // Slot 0 stays unused so that the top is always a slot of the stack.
  std::size_t depth = 0;
  // Not cleared either: written tells which were kept in this evaluation.
  struct Kept {
    Kept() : value(Real6::Unset{}) {}
    Real6 value;
    bool error_before, error_after;
  } kept[kMaxShared];
  std::uint32_t written = 0;
  const Instruction* const end = code_.data() + code_.size();
  for (const Instruction* in = code_.data(); in != end; ++in) {
    Real6& top = stack[depth].v;
    const auto x_or_minus_x = [&] { return in->negated ? -x : x; };
    const auto x_power = [&] {
      return PowerByInteger(evaluation::Significant(x_or_minus_x()), in->count);
    };
    switch (in->step) {
      case Step::kPushValue:
        stack[++depth].v = in->value;
        break;
      case Step::kPushX:
        stack[++depth].v = x;
        break;
      case Step::kPushXPower:
        stack[++depth].v = x_or_minus_x();
        if (!MathError) stack[depth].v = x_power();
        break;
      case Step::kPushFamily:
        stack[++depth].v = evaluation::FamilyConstant(in->token);
        break;
      case Step::kPushConstant:
        stack[++depth].v = MathError ? in->value_after_error : in->value;
        MathError = MathError ? in->fails_after_error : in->fails;
        break;
      case Step::kPop:
        --depth;
        break;
      case Step::kFunction:
        top = in->function(top);
        break;
      case Step::kUserFunction:
        top = evaluation::CallUserFunction(in->token, top);
        break;
      case Step::kNegate:
        top = -top;
        break;
      case Step::kSkipIfError:
        if (MathError) in = code_.data() + in->count - 1;
        break;
      case Step::kAdd:
        --depth;
        stack[depth].v = JoinBy<'+'>(stack[depth].v, top);
        break;
      case Step::kMultiply:
        --depth;
        stack[depth].v = JoinBy<'*'>(stack[depth].v, top);
        break;
      case Step::kDivide:
        --depth;
        stack[depth].v = JoinBy<'/'>(stack[depth].v, top);
        break;
      case Step::kPower:
        --depth;
        stack[depth].v = JoinBy<'^'>(stack[depth].v, top);
        break;
      case Step::kPowerOfBase:
        --depth;
        stack[depth].v = PowerOfBase(stack[depth].v, in->value, evaluation::Significant(top));
        break;
      case Step::kAddValue:
        if (!MathError) top = JoinBy<'+'>(top, in->value);
        break;
      case Step::kMultiplyValue:
        if (!MathError) top = JoinBy<'*'>(top, in->value);
        break;
      case Step::kDivideValue:
        if (!MathError) top = JoinBy<'/'>(top, in->value);
        break;
      case Step::kPowerValue:
        if (!MathError) top = JoinBy<'^'>(top, in->value);
        break;
      case Step::kAddX:
        if (!MathError) top = JoinBy<'+'>(top, x_or_minus_x());
        break;
      case Step::kMultiplyX:
        if (!MathError) top = JoinBy<'*'>(top, x_or_minus_x());
        break;
      case Step::kDivideX:
        if (!MathError) top = JoinBy<'/'>(top, x_or_minus_x());
        break;
      case Step::kPowerX:
        if (!MathError) top = JoinBy<'^'>(top, x_or_minus_x());
        break;
      case Step::kAddXPower:
        if (!MathError) top = JoinBy<'+'>(top, x_power());
        break;
      case Step::kMultiplyXPower:
        if (!MathError) top = JoinBy<'*'>(top, x_power());
        break;
      case Step::kDivideXPower:
        if (!MathError) top = JoinBy<'/'>(top, x_power());
        break;
      case Step::kPowerXPower:
        if (!MathError) top = JoinBy<'^'>(top, x_power());
        break;
      case Step::kPowerInteger:
        if (!MathError) top = PowerByInteger(evaluation::Significant(top), in->count);
        break;
      case Step::kKeepEntry:
        kept[in->token].error_before = MathError;
        break;
      case Step::kKeep:
        kept[in->token].value = top;
        kept[in->token].error_after = MathError;
        written |= 1u << in->token;
        break;
      case Step::kReuse:
        if ((written >> in->token & 1u) && kept[in->token].error_before == MathError) {
          stack[++depth].v = kept[in->token].value;
          MathError = kept[in->token].error_after;
          in = code_.data() + in->count - 1;
        }
        break;
    }
  }
  return stack[1].v;
}

}  // namespace vdx::formula
