// The flat form evaluated for a block of points at once: each step runs over the whole
// block, so that the arithmetic of many points goes through vector instructions. Steps
// without a block form here run point by point through the scalar routines, with
// MathError standing for the point's own flag.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "formula/evaluation.h"
#include "formula/flat_formula.h"

namespace vdx::formula {
namespace {

using evaluation::JoinBy;

// Every value on the stack is a Real6 (finite, on its grid) and so is x. Each sum,
// product, square root or quotient (by a nonzero divisor) of such values is a finite
// double far below the double range's end, so rounding it cannot carry into the top of
// the exponent, and the exponent tests of Real6 become these magnitude comparisons.
constexpr double kSmallest = 0x1p-128;  // the least Real6 exponent's lowest value
constexpr double kTooLarge = 0x1p127;   // just beyond the greatest Real6
const double kLargest = Real6::Max().Value();
const double kNegligible = evaluation::kNegligible.Value();
const double kProductBound = evaluation::kProductBound.Value();
const double kNearBoundLow = evaluation::kNearBoundLow;
const double kNearBoundHigh = evaluation::kNearBoundHigh;
const double kTinyBase = Real6(1e-7).Value();
const double kSqrBound = Real6(1e15).Value();
const double kPowerHigh = std::exp(27.5);
const double kPowerLow = std::exp(-27.5);
constexpr double kExpBound = 27.5;

// The flag as a whole number: a bool would keep the loops from being vectorised.
struct Outcome {
  double value;
  std::int64_t failed;
};

// The helpers are forced inline so that each processor variant of the block loop gets
// them compiled for its own instructions.
// In double arithmetic, which vectorises on SSE2 too; the lanes where v is a quotient by
// zero, and so not finite, are discarded.
[[gnu::always_inline]] inline double RoundedBits(double v) {
  return real6_detail::RoundedBySplit(v);
}

// Real6(v) for a finite v.
[[gnu::always_inline]] inline double Rounded(double v) {
  const double r = RoundedBits(v);
  const double m = std::fabs(r);
  return m < kSmallest ? 0.0 : m >= kTooLarge ? std::copysign(kLargest, v) : r;
}

// Real6::Checked(v) for a finite v, with 0 for a failure.
[[gnu::always_inline]] inline Outcome Checked(double v) {
  const double r = RoundedBits(v);
  const double m = std::fabs(r);
  const std::int64_t failed = m >= kTooLarge;
  return {(failed | (m < kSmallest)) ? 0.0 : r, failed};
}

[[gnu::always_inline]] inline double Significant(double v) {
  return std::fabs(v) < kNegligible ? 0.0 : v;
}

// A negated Real6 is never a negative zero.
[[gnu::always_inline]] inline double Negated(double v) {
  return 0.0 - v;
}

// keep where the point's flag (0 or 1) is set, else v.
[[gnu::always_inline]] inline double Select(std::int64_t flag, double keep, double v) {
  return flag ? keep : v;
}

[[gnu::always_inline]] inline Outcome Add(double v, double w) {
  return Checked(Significant(v) + Significant(w));
}

// Neither the bound nor the product needs the range tests: a significant |v| >= 1e-9
// keeps 2147483647 / |v| inside the range, and a product within the bound lies far below
// its end (and is 0 or at least 1e-18). Unless Exact, no product lies near the bound, and
// the product itself decides (evaluation::BeyondProductBound).
template <bool Exact>
[[gnu::always_inline]] inline Outcome Multiply(double v, double w) {
  v = Significant(v);
  w = Significant(w);
  const double magnitude = std::fabs(v);
  std::int64_t over;
  if constexpr (Exact) {
    over = (magnitude != 0.0) & !(std::fabs(w) < RoundedBits(kProductBound / magnitude));
  } else {
    over = std::fabs(v * w) > kNearBoundHigh;
  }
  const double r = RoundedBits(v * w);
  const double product = std::fabs(r) < kSmallest ? 0.0 : r;
  return {over ? v : product, over};
}

[[gnu::always_inline]] inline Outcome Divide(double v, double w) {
  v = Significant(v);
  w = Significant(w);
  const Outcome q = Checked(v / w);
  const std::int64_t by_zero = w == 0.0;
  return {by_zero ? 0.0 : q.value, by_zero | q.failed};
}

template <char Op, bool Exact>
[[gnu::always_inline]] inline Outcome Join(double v, double w) {
  if constexpr (Op == '+') return Add(v, w);
  if constexpr (Op == '*') return Multiply<Exact>(v, w);
  if constexpr (Op == '/') return Divide(v, w);
}

// The C library's functions stay the evaluator's, one point at a time, in a loop of
// their own outside the vector code: no vector registers need saving around each call.
double Log(double u) {
  return std::log(u);
}
double Sin(double u) {
  return std::sin(u);
}
double Cos(double u) {
  return std::cos(u);
}
double ArcTan(double u) {
  return std::atan(u);
}
template <double (*F)(double)>
[[gnu::noinline]] void EachOf(double* v, int count) {
  for (int i = 0; i < count; ++i) v[i] = F(v[i]);
}
// 1 stands in where exp is not needed.
[[gnu::noinline]] void ExpWhereNeeded(double* v, const std::int64_t* no_exp, int count) {
  for (int i = 0; i < count; ++i) v[i] = no_exp[i] ? 1.0 : std::exp(v[i]);
}

Real6 AsReal6(double v) {
  return std::bit_cast<Real6>(v);
}

// The second operand of a join: a block of values or one constant; and its failures.
struct Constant {
  double value;
  double operator[](int) const { return value; }
};
struct NoFailures {
  std::int64_t operator[](int) const { return 0; }
};

// PowerByInteger(base, n) for a significant base and n != 0, given |base|^|n| as
// MultipliedPower computes it. The power and its reciprocal lie within e^-27.5 and e^27.5
// where they are used, so rounding them needs no range test. Flags as whole numbers, so
// that the loops keep to one lane width.
[[gnu::always_inline]] inline Outcome WholePower(double base, double magnitude, int n) {
  const std::int64_t odd = n & 1;
  const std::int64_t negative_exponent = n < 0;
  const std::int64_t tiny = !(std::fabs(base) > kTinyBase);
  const std::int64_t large = magnitude > kPowerHigh;
  const std::int64_t small = magnitude < kPowerLow;
  // Beyond the upper bound is an error, below the lower one 0.
  const std::int64_t beyond = negative_exponent ? small : large;
  const double r = RoundedBits(n > 0 ? magnitude : 1.0 / magnitude);
  const double power = Select(static_cast<std::int64_t>(base < 0) & odd, Negated(r), r);
  return {Select(tiny | large | small, 0.0, power), (tiny & negative_exponent) | (~tiny & beyond)};
}

// PowerByInteger(base[i], n) for significant bases and n != 0: the same multiplications
// MultipliedPower makes, one pass over the block each.
[[gnu::always_inline]] inline void PowerBlock(const double* base, int n, double* out,
                                              std::int64_t* failed, int count) {
  double result[FlatFormula::kBlock];
  double square[FlatFormula::kBlock];
  for (int i = 0; i < count; ++i) {
    result[i] = 1.0;
    square[i] = std::fabs(base[i]);
  }
  for (int e = n < 0 ? -n : n; e != 0; e >>= 1) {
    if (e & 1)
      for (int i = 0; i < count; ++i) result[i] *= square[i];
    if (e > 1)
      for (int i = 0; i < count; ++i) square[i] *= square[i];
  }
  for (int i = 0; i < count; ++i) {
    const Outcome r = WholePower(base[i], result[i], n);
    out[i] = r.value;
    failed[i] = r.failed;
  }
}

// The powers taken in one pass: the products of MultipliedPower written out (1 m is m,
// and m (m m) the same two products as (m m) m).
template <int E>
[[gnu::always_inline]] inline double SmallPower(double m) {
  if constexpr (E == 1) return m;
  if constexpr (E == 2) return m * m;
  if constexpr (E == 3) return m * (m * m);
  if constexpr (E == 4) return (m * m) * (m * m);
}

// PowerByInteger(Significant(v), N) for a small whole N; a type of its own for each N, so
// that each loop that takes it is compiled for its N.
template <int N>
struct SmallWholePower {
  [[gnu::always_inline]] Outcome operator()(double v) const {
    const double base = Significant(v);
    return WholePower(base, SmallPower<(N < 0 ? -N : N)>(std::fabs(base)), N);
  }
};

// step(SmallWholePower<n>()), or false for an exponent without a one-pass form.
template <typename Step>
[[gnu::always_inline]] inline bool WithSmallExponent(int n, Step step) {
  switch (n) {
    case -4:
      return step(SmallWholePower<-4>()), true;
    case -3:
      return step(SmallWholePower<-3>()), true;
    case -2:
      return step(SmallWholePower<-2>()), true;
    case -1:
      return step(SmallWholePower<-1>()), true;
    case 1:
      return step(SmallWholePower<1>()), true;
    case 2:
      return step(SmallWholePower<2>()), true;
    case 3:
      return step(SmallWholePower<3>()), true;
    case 4:
      return step(SmallWholePower<4>()), true;
    default:
      return false;
  }
}

// top joined with w where the point has not failed; failing to compute w fails it too.
// The blocks never overlap; saying so lets the loop be vectorised.
template <char Op, bool Exact, typename Operand, typename Failures>
[[gnu::always_inline]] inline void JoinWhereClearLoop(double* __restrict top,
                                                      std::int64_t* __restrict failed, int count,
                                                      Operand w, Failures w_failed) {
  for (int i = 0; i < count; ++i) {
    const Outcome r = Join<Op, Exact>(top[i], w[i]);
    top[i] = Select(failed[i], top[i], r.value);
    failed[i] |= r.failed | w_failed[i];
  }
}

// The chain's value below joined with the rest's value on top, but where the point
// skipped the rest: there the value below stays and so does the error.
template <char Op, bool Exact>
[[gnu::always_inline]] inline void JoinRestLoop(double* __restrict below,
                                                const double* __restrict top,
                                                const std::int64_t* __restrict skip,
                                                std::int64_t* __restrict failed, int count) {
  for (int i = 0; i < count; ++i) {
    const Outcome r = Join<Op, Exact>(below[i], top[i]);
    below[i] = Select(skip[i], below[i], r.value);
    failed[i] |= skip[i] | r.failed;
  }
}

// Whether a product v[i] w[i] lies near the bound, where only the quotient decides. Making
// v or w insignificant moves no product into that band.
template <typename Operand>
[[gnu::always_inline]] inline bool AnyNearBound(const double* __restrict v, Operand w, int count) {
  std::int64_t near = 0;
  for (int i = 0; i < count; ++i) {
    const double magnitude = std::fabs(v[i] * w[i]);
    near |= (magnitude >= kNearBoundLow) & (magnitude <= kNearBoundHigh);
  }
  return near != 0;
}

// Join steps take the product bound's quotient only for blocks that need it.
template <char Op, typename Operand>
[[gnu::always_inline]] inline bool Exact(const double* v, Operand w, int count) {
  return Op == '*' && AnyNearBound(v, w, count);
}

}  // namespace

// The points of one block and the evaluation's stack for each of them.
// Invariants: count <= kBlock points are in use; values[1..depth] is every point's stack;
// each flag is 0 or 1; skipping holds a mask per pending skip.
struct FlatFormula::Block {
  int count;
  alignas(64) double x[kBlock];
  alignas(64) double operand[kBlock];
  alignas(64) std::int64_t failed[kBlock];
  alignas(64) std::int64_t operand_failed[kBlock];
  alignas(64) double values[kMaxBlockStack + 1][kBlock];
  // For each pending skip, the points that skip the rest of their chain there.
  alignas(64) std::int64_t skipping[kMaxBlockStack][kBlock];
  // The values kept for reuse, with each point's flag before and after; written tells
  // which were kept in this block.
  alignas(64) double kept[kMaxShared][kBlock];
  alignas(64) std::int64_t kept_error_before[kMaxShared][kBlock];
  alignas(64) std::int64_t kept_error_after[kMaxShared][kBlock];
  bool written[kMaxShared];

  // A step through the scalar routines, with MathError standing for the point's flag.
  template <typename Step>
  void PointByPoint(Step step) {
    for (int i = 0; i < count; ++i) {
      MathError = failed[i] != 0;
      step(i);
      failed[i] = MathError;
    }
  }
  template <typename F>
  [[gnu::always_inline]] void Apply(double* top, F f) {
    for (int i = 0; i < count; ++i) {
      const Outcome r = f(top[i]);
      top[i] = r.value;
      failed[i] |= r.failed;
    }
  }
  template <char Op, typename Operand, typename Failures = NoFailures>
  [[gnu::always_inline]] void JoinWhereClear(double* top, Operand w, Failures w_failed = {}) {
    if (Exact<Op>(top, w, count)) {
      JoinWhereClearLoop<Op, true>(top, failed, count, w, w_failed);
    } else {
      JoinWhereClearLoop<Op, false>(top, failed, count, w, w_failed);
    }
  }
  template <char Op>
  [[gnu::always_inline]] void JoinRest(double* below, const double* top, const std::int64_t* skip) {
    if (Exact<Op>(below, top, count)) {
      JoinRestLoop<Op, true>(below, top, skip, failed, count);
    } else {
      JoinRestLoop<Op, false>(below, top, skip, failed, count);
    }
  }
  template <double (*F)(double)>
  [[gnu::always_inline]] void RoundedEachOf(double* top) {
    EachOf<F>(top, count);
    Apply(top, [](double u) { return Outcome{Rounded(u), false}; });
  }
  // The logarithm where the value is positive; elsewhere 0 and the point fails.
  [[gnu::always_inline]] void Ln(double* top) {
    for (int i = 0; i < count; ++i) operand[i] = top[i] > 0 ? top[i] : 1.0;
    EachOf<Log>(operand, count);
    for (int i = 0; i < count; ++i) {
      const std::int64_t positive = top[i] > 0;
      top[i] = positive ? Rounded(operand[i]) : 0.0;
      failed[i] |= !positive;
    }
  }
  [[gnu::always_inline]] void SignedX(bool negated, double* out) {
    for (int i = 0; i < count; ++i) out[i] = negated ? Negated(x[i]) : x[i];
  }
  // PowerByInteger(Significant(v[i]), n) into operand and operand_failed. Every step
  // that uses it runs only where the flag is clear, so that x^0 clearing it changes nothing.
  [[gnu::always_inline]] void Power(const double* v, int n) {
    if (n == 0) {
      std::fill(operand, operand + count, 1.0);
      std::fill(operand_failed, operand_failed + count, 0);
      return;
    }
    for (int i = 0; i < count; ++i) operand[i] = Significant(v[i]);
    PowerBlock(operand, n, operand, operand_failed, count);
  }
  // ±x to the power n, into operand and operand_failed.
  [[gnu::always_inline]] void XPower(bool negated, int n) {
    const auto one_pass = [&](auto power) __attribute__((always_inline)) {
      for (int i = 0; i < count; ++i) {
        const Outcome r = power(negated ? Negated(x[i]) : x[i]);
        operand[i] = r.value;
        operand_failed[i] = r.failed;
      }
    };
    if (WithSmallExponent(n, one_pass)) return;
    SignedX(negated, operand);
    Power(operand, n);
  }
  // v pushed: ±x, or where the flag is clear ±x to the power n.
  [[gnu::always_inline]] void PushXPower(double* v, bool negated, int n) {
    const auto one_pass = [&](auto power) __attribute__((always_inline)) {
      for (int i = 0; i < count; ++i) {
        const double signed_x = negated ? Negated(x[i]) : x[i];
        const Outcome r = power(signed_x);
        v[i] = Select(failed[i], signed_x, r.value);
        failed[i] |= r.failed;
      }
    };
    if (WithSmallExponent(n, one_pass)) return;
    XPower(negated, n);
    SignedX(negated, v);
    TakePowerWhereClear(v);
  }
  // top to the power n where the flag is clear.
  [[gnu::always_inline]] void PowerWhereClear(double* top, int n) {
    const auto one_pass = [&](auto power) __attribute__((always_inline)) {
      for (int i = 0; i < count; ++i) {
        const Outcome r = power(top[i]);
        top[i] = Select(failed[i], top[i], r.value);
        failed[i] |= r.failed;
      }
    };
    if (WithSmallExponent(n, one_pass)) return;
    Power(top, n);
    TakePowerWhereClear(top);
  }
  // below[i] = PowerOfBase(below[i], ln_a, Significant(top[i])) where the point did not
  // skip the exponent; where it did, the base stays and the point fails.
  [[gnu::always_inline]] void PowerOfBase(double* below, const double* top,
                                          const std::int64_t* skip, Real6 ln_a) {
    double* const exponent = operand;
    std::int64_t* const scalar = operand_failed;
    std::int64_t beyond[kBlock];
    std::int64_t outside[kBlock];
    std::int64_t no_exp[kBlock];
    for (int i = 0; i < count; ++i) {
      const double w = Significant(top[i]);
      scalar[i] = skip[i] | ((w == std::trunc(w)) & (std::fabs(w) <= kMaxMultipliedExponent));
      const double t = Rounded(ln_a.Value() * w);
      beyond[i] = t > kExpBound;
      outside[i] = beyond[i] | (t < -kExpBound);
      no_exp[i] = scalar[i] | outside[i];
      exponent[i] = w >= 0 ? t : Negated(t);
    }
    ExpWhereNeeded(exponent, no_exp, count);
    for (int i = 0; i < count; ++i) {
      const double r = Rounded(exponent[i]);
      const double inverse = Rounded(1.0 / r);
      const double power = Significant(top[i]) >= 0 ? r : inverse;
      below[i] = Select(scalar[i], below[i], Select(outside[i], 0.0, power));
      failed[i] |= skip[i] | (~scalar[i] & beyond[i]);
    }
    // Whole exponents are multiplied out, by the scalar routine.
    for (int i = 0; i < count; ++i) {
      if (!scalar[i] || skip[i]) continue;
      MathError = failed[i] != 0;
      below[i] =
          formula::PowerOfBase(AsReal6(below[i]), ln_a, AsReal6(Significant(top[i]))).Value();
      failed[i] = MathError;
    }
  }
  // top becomes the power in operand where the flag is clear.
  [[gnu::always_inline]] void TakePowerWhereClear(double* top) {
    for (int i = 0; i < count; ++i) {
      top[i] = Select(failed[i], top[i], operand[i]);
      failed[i] |= operand_failed[i];
    }
  }
};

int FlatFormula::StackDepth() const {
  int depth = 0, deepest = 0;
  for (const Instruction& in : code_) {
    switch (in.step) {
      case Step::kPushValue:
      case Step::kPushX:
      case Step::kPushXPower:
      case Step::kPushFamily:
      case Step::kPushConstant:
        deepest = std::max(deepest, ++depth);
        break;
      case Step::kPop:
      case Step::kPowerOfBase:
      case Step::kAdd:
      case Step::kMultiply:
      case Step::kDivide:
      case Step::kPower:
        --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

// Compiled once for each instruction set, through the variants below.
[[gnu::always_inline]] inline void FlatFormula::EvaluateBlock(Block& b) const {
  const int n = b.count;
  int depth = 0;
  int skips = 0;
  std::fill(std::begin(b.written), std::end(b.written), false);
  const Instruction* const begin = code_.data();
  const Instruction* const end = begin + code_.size();
  for (const Instruction* in = begin; in != end; ++in) {
    double* top = b.values[depth];
    switch (in->step) {
      case Step::kPushValue:
        std::fill(b.values[depth + 1], b.values[depth + 1] + n, in->value.Value());
        ++depth;
        break;
      case Step::kPushX:
        std::copy(b.x, b.x + n, b.values[++depth]);
        break;
      case Step::kPushXPower:
        b.PushXPower(b.values[++depth], in->negated, in->count);
        break;
      case Step::kPushFamily:
        std::fill(b.values[depth + 1], b.values[depth + 1] + n,
                  evaluation::FamilyConstant(in->token).Value());
        ++depth;
        break;
      case Step::kPop:
        --depth;
        break;
      case Step::kPushConstant: {
        double* v = b.values[++depth];
        for (int i = 0; i < n; ++i) {
          v[i] = b.failed[i] ? in->value_after_error.Value() : in->value.Value();
          b.failed[i] = b.failed[i] ? in->fails_after_error : in->fails;
        }
        break;
      }
      case Step::kFunction:
        switch (in->token) {
          case kAbs:
            b.Apply(top, [](double u) { return Outcome{std::fabs(u), false}; });
            break;
          case kSqrt:
            b.Apply(top, [](double u) {
              return u < 0 ? Outcome{0.0, true} : Outcome{Rounded(std::sqrt(u)), false};
            });
            break;
          case kSqr:
            b.Apply(top, [](double u) {
              const bool beyond = u < -kSqrBound || u > kSqrBound;
              return beyond ? Outcome{0.0, true} : Outcome{Rounded(u * u), false};
            });
            break;
          case kLn:
            b.Ln(top);
            break;
          case kSin:
            b.RoundedEachOf<Sin>(top);
            break;
          case kCos:
            b.RoundedEachOf<Cos>(top);
            break;
          case kArcTan:
            b.RoundedEachOf<ArcTan>(top);
            break;
          default:
            b.PointByPoint([&](int i) { top[i] = in->function(AsReal6(top[i])).Value(); });
        }
        break;
      case Step::kUserFunction:
        b.PointByPoint([&](int i) {
          top[i] = evaluation::CallUserFunction(in->token, AsReal6(top[i])).Value();
        });
        break;
      case Step::kNegate:
        for (int i = 0; i < n; ++i) top[i] = Negated(top[i]);
        break;
      case Step::kSkipIfError: {
        std::int64_t* skip = b.skipping[skips];
        std::int64_t all = 1;
        for (int i = 0; i < n; ++i) {
          skip[i] = b.failed[i];
          all &= b.failed[i];
        }
        if (all) {
          in = begin + in->count - 1;
        } else {
          ++skips;
        }
        break;
      }
      case Step::kAdd:
        b.JoinRest<'+'>(b.values[--depth], top, b.skipping[--skips]);
        break;
      case Step::kMultiply:
        b.JoinRest<'*'>(b.values[--depth], top, b.skipping[--skips]);
        break;
      case Step::kDivide:
        b.JoinRest<'/'>(b.values[--depth], top, b.skipping[--skips]);
        break;
      case Step::kPower: {
        double* below = b.values[--depth];
        const std::int64_t* skip = b.skipping[--skips];
        b.PointByPoint([&](int i) {
          if (skip[i]) {
            MathError = true;
          } else {
            below[i] = JoinBy<'^'>(AsReal6(below[i]), AsReal6(top[i])).Value();
          }
        });
        break;
      }
      case Step::kPowerOfBase: {
        double* below = b.values[--depth];
        b.PowerOfBase(below, top, b.skipping[--skips], in->value);
        break;
      }
      case Step::kAddValue:
        b.JoinWhereClear<'+'>(top, Constant{in->value.Value()});
        break;
      case Step::kMultiplyValue:
        b.JoinWhereClear<'*'>(top, Constant{in->value.Value()});
        break;
      case Step::kDivideValue:
        b.JoinWhereClear<'/'>(top, Constant{in->value.Value()});
        break;
      case Step::kAddX:
        b.SignedX(in->negated, b.operand);
        b.JoinWhereClear<'+'>(top, b.operand);
        break;
      case Step::kMultiplyX:
        b.SignedX(in->negated, b.operand);
        b.JoinWhereClear<'*'>(top, b.operand);
        break;
      case Step::kDivideX:
        b.SignedX(in->negated, b.operand);
        b.JoinWhereClear<'/'>(top, b.operand);
        break;
      case Step::kAddXPower:
        b.XPower(in->negated, in->count);
        b.JoinWhereClear<'+'>(top, b.operand, b.operand_failed);
        break;
      case Step::kMultiplyXPower:
        b.XPower(in->negated, in->count);
        b.JoinWhereClear<'*'>(top, b.operand, b.operand_failed);
        break;
      case Step::kDivideXPower:
        b.XPower(in->negated, in->count);
        b.JoinWhereClear<'/'>(top, b.operand, b.operand_failed);
        break;
      case Step::kPowerValue:
      case Step::kPowerX:
      case Step::kPowerXPower:
        // The general power stays the maths library's, point by point.
        b.PointByPoint([&](int i) {
          if (MathError) return;
          const Real6 x = AsReal6(in->negated ? Negated(b.x[i]) : b.x[i]);
          const Real6 w = in->step == Step::kPowerValue ? in->value
                          : in->step == Step::kPowerX
                              ? x
                              : PowerByInteger(evaluation::Significant(x), in->count);
          top[i] = JoinBy<'^'>(AsReal6(top[i]), w).Value();
        });
        break;
      case Step::kPowerInteger:
        b.PowerWhereClear(top, in->count);
        break;
      case Step::kKeepEntry:
        std::copy(b.failed, b.failed + n, b.kept_error_before[in->token]);
        break;
      case Step::kKeep:
        std::copy(top, top + n, b.kept[in->token]);
        std::copy(b.failed, b.failed + n, b.kept_error_after[in->token]);
        b.written[in->token] = true;
        break;
      case Step::kReuse:
        if (b.written[in->token] &&
            std::equal(b.failed, b.failed + n, b.kept_error_before[in->token])) {
          const double* kept = b.kept[in->token];
          std::copy(kept, kept + n, b.values[++depth]);
          std::copy(b.kept_error_after[in->token], b.kept_error_after[in->token] + n, b.failed);
          in = begin + in->count - 1;
        }
        break;
    }
  }
}

// The points a block at a time, copied in and out in the same instruction set.
[[gnu::always_inline]] inline void FlatFormula::EvaluateBlocks(std::span<const Real6> xs,
                                                               std::span<Real6> ys,
                                                               std::span<bool> errors) const {
  Block block;
  for (std::size_t first = 0; first < xs.size(); first += kBlock) {
    block.count = static_cast<int>(std::min<std::size_t>(kBlock, xs.size() - first));
    for (int i = 0; i < block.count; ++i) {
      block.x[i] = xs[first + i].Value();
      block.failed[i] = errors[first + i];
    }
    EvaluateBlock(block);
    for (int i = 0; i < block.count; ++i) {
      ys[first + i] = AsReal6(block.values[1][i]);
      errors[first + i] = block.failed[i] != 0;
    }
  }
}

// The variants the build holds. The helpers above are inlined into each, so each gets
// them compiled for its own instructions. Only x86-64 has more than the baseline: there
// the baseline is SSE2, x86-64-v2 adds SSE4.2 (blends and 64-bit compares), AVX2 doubles
// the lanes. None may fuse a multiply with an add: the build forbids contraction.
void FlatFormula::EvaluateBlocksBaseline(std::span<const Real6> xs, std::span<Real6> ys,
                                         std::span<bool> errors) const {
  EvaluateBlocks(xs, ys, errors);
}
#if defined(__x86_64__)
[[gnu::target("avx2")]] void FlatFormula::EvaluateBlocksAvx2(std::span<const Real6> xs,
                                                             std::span<Real6> ys,
                                                             std::span<bool> errors) const {
  EvaluateBlocks(xs, ys, errors);
}
[[gnu::target("arch=x86-64-v2")]] void FlatFormula::EvaluateBlocksX86V2(
    std::span<const Real6> xs, std::span<Real6> ys, std::span<bool> errors) const {
  EvaluateBlocks(xs, ys, errors);
}
#endif

struct FlatFormula::Variant {
  std::string_view name;
  bool (*runs)();
  void (FlatFormula::*evaluate)(std::span<const Real6>, std::span<Real6>, std::span<bool>) const;
};

std::span<const FlatFormula::Variant> FlatFormula::Variants() {
  static const Variant variants[] = {
#if defined(__x86_64__)
    {"avx2", [] { return __builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0; },
     &FlatFormula::EvaluateBlocksAvx2},
    {"x86-64-v2",
     [] {
       __builtin_cpu_init();
       return __builtin_cpu_supports("sse4.2") != 0 && __builtin_cpu_supports("popcnt") != 0;
     },
     &FlatFormula::EvaluateBlocksX86V2},
#endif
    {"baseline", [] { return true; }, &FlatFormula::EvaluateBlocksBaseline},
  };
  return variants;
}

// Chosen on first use rather than when the library starts, so that no other start-up
// code can meet it unset.
const FlatFormula::Variant*& FlatFormula::Chosen() {
  static const Variant* chosen = [] {
    for (const Variant& v : Variants())
      if (v.runs()) return &v;
    return &Variants().back();
  }();
  return chosen;
}

std::span<const std::string_view> FlatFormula::BlockVariants() {
  static const auto names = [] {
    std::vector<std::string_view> n;
    for (const Variant& v : Variants()) n.push_back(v.name);
    return n;
  }();
  return names;
}

bool FlatFormula::UseBlockVariant(std::string_view name) {
  for (const Variant& v : Variants()) {
    if (v.name == name && v.runs()) {
      Chosen() = &v;
      return true;
    }
  }
  return false;
}

std::string_view FlatFormula::BlockVariant() {
  return Chosen()->name;
}

void FlatFormula::EvaluateEach(std::span<const Real6> xs, std::span<Real6> ys,
                               std::span<bool> errors) const {
  const bool error = MathError;
  if (max_depth_ > kMaxBlockStack) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
      MathError = errors[i];
      ys[i] = Evaluate(xs[i]);
      errors[i] = MathError;
    }
  } else {
    (this->*Chosen()->evaluate)(xs, ys, errors);
  }
  MathError = error;
}

}  // namespace vdx::formula
