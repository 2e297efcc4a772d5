#pragma once

#include <cstdint>

#include "formula/real6.h"
#include "formula/state.h"

namespace vdx::formula {

// The maths library: every routine checks its domain and range, sets MathError on a
// violation and returns a substitute value (0 unless stated).
std::int32_t SafeRound(Real6 x);
std::int32_t Factorial(std::int32_t n);
Real6 Power(Real6 a, Real6 b);
Real6 SafeSqrt(Real6 x);
Real6 SafeLn(Real6 x);
Real6 SafeLog10(Real6 x);
Real6 SafeSqr(Real6 x);
inline Real6 SafeDivide(Real6 a, Real6 b);
Real6 SafeExp(Real6 x);
// The zero search compares signs at every bisection step, so this is inline.
inline Real6 Sign(Real6 x);
// A sum that leaves the number range is an error, not a crash.
inline Real6 SafeAdd(Real6 a, Real6 b);
// a^n for a whole n with |n| <= kMaxMultipliedExponent: exactly Power(a, n).
Real6 PowerByInteger(Real6 a, int n);
inline constexpr int kMaxMultipliedExponent = 64;
// Whether a is a base beyond 1e-7, for which Power(a, b) is PowerOfBase(a, SafeLn(a), b):
// a constant base's logarithm is then taken once.
bool IsPowerBase(Real6 a);
Real6 PowerOfBase(Real6 a, Real6 ln_a, Real6 b);

// The built-in function of token 7..31 applied to u (a group, 32, and other tokens give u).
Real6 ApplyFunction(int token, Real6 u);
using BuiltinFunction = Real6 (*)(Real6);
// The routine of a built-in function token 7..32, nullptr for any other token.
BuiltinFunction BuiltinFunctionFor(int token);

// The evaluator joins every link through these two, so they are inline.
inline Real6 SafeDivide(Real6 a, Real6 b) {
  const auto q = Real6::Checked(a.Value() / b.Value());
  if (b == Real6() || !q) {
    MathError = true;
    return Real6();
  }
  return *q;
}

inline Real6 SafeAdd(Real6 a, Real6 b) {
  const auto sum = Real6::Checked(a.Value() + b.Value());
  if (!sum) {
    MathError = true;
    return Real6();
  }
  return *sum;
}

inline Real6 Sign(Real6 x) {
  return x > Real6() ? Real6(1.0) : x < Real6() ? Real6(-1.0) : Real6();
}

}  // namespace vdx::formula
