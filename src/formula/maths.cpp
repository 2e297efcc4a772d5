/*
 * Computes the powers, roots, logarithms, factorials and built-in functions of formulas on Real6
 * values, reporting failure through the shared MathError flag. A routine that fails sets the flag
 * and hands back a substitute, so the calculation around it runs on to its end. Composite
 * functions chain the Safe routines and look at the flag once, at the end, which means that an
 * error pending from before the call zeroes their result too. A caller that must know whether one
 * particular call failed has to clear the flag first. Power and PowerOfBase share their two ways
 * of calculating, so both give the same bits.
 */
#include "formula/maths.h"

#include <cmath>
#include <iterator>

#include "formula/state.h"

namespace vdx::formula {
namespace {

const Real6 kZero;
const Real6 kOne = 1.0;
const Real6 kIntBound = ConstMaxInt();
const Real6 kExpBound = 27.5;
const Real6 kTinyBase = 1e-7;
const Real6 kSqrBound = 1e15;
const Real6 kLn10 = std::log(10.0);
const Real6 kHalfPi = ConstHalfPi();
// Powers with small integer exponents are multiplied out: exact where the logarithm form
// is not, and far cheaper. The bound test uses the same limits e^-27.5 and e^27.5: a power
// beyond the upper one is an error, one below the lower one is 0, as a tiny base gives.
const double kPowerHigh = std::exp(27.5);
const double kPowerLow = std::exp(-27.5);

Real6 Fail() {
  MathError = true;
  return kZero;
}

bool IsInteger(Real6 x) {
  return x.Value() == std::trunc(x.Value());
}

// Zero whenever an error is pending, as the composite functions promise.
Real6 ZeroOnError(Real6 v) {
  return MathError ? kZero : v;
}

// Square and multiply: for exponent 5, binary 101, the result takes base and then base^4. The
// exponent must not be negative, because shifting a negative number right never reaches 0.
// Overflow to infinity or underflow to 0 does no harm, as PowerByInteger compares the result with
// its bounds before using it.
double MultipliedPower(double base, std::int64_t exponent) {
  double result = 1.0;
  for (double square = base; exponent != 0; exponent >>= 1, square *= square)
    if (exponent & 1) result *= square;
  return result;
}

// e^(ln a * b) with every step rounded to a Real6, as the stored numbers are.
Real6 PositivePower(Real6 ln_a, Real6 b) {
  const Real6 t = ln_a * b;
  if (t > kExpBound) return Fail();
  if (t < -kExpBound) return kZero;
  // For a negative b the reciprocal of the rounded e^(-t) is taken, which can differ in the last
  // bits from e^t rounded directly.
  return b >= kZero ? Real6(std::exp(t.Value())) : kOne / Real6(std::exp((-t).Value()));
}

Real6 Sinh(Real6 u) {
  return ZeroOnError((SafeExp(u) - SafeExp(-u)) / 2.0);
}
Real6 Cosh(Real6 u) {
  return ZeroOnError((SafeExp(u) + SafeExp(-u)) / 2.0);
}

Real6 ArcSin(Real6 u) {
  // Exactly 1 and -1 fail as well, since the arctangent form would divide by SQRT(1 - 1) = 0. For
  // u = 0.5 it is the arctangent of 0.5 / 0.866, about 0.5236.
  if (!(Abs(u) < kOne)) return Fail();
  return Real6(std::atan(SafeDivide(u, SafeSqrt(kOne - u * u)).Value()));
}

Real6 Sin(Real6 u) {
  return std::sin(u.Value());
}
Real6 Cos(Real6 u) {
  return std::cos(u.Value());
}

// The built-in functions of tokens 7..32, in token order (32, a group, is its argument).
constexpr BuiltinFunction kBuiltins[] = {
    [](Real6 u) { return Abs(u); },                                                // 7
    [](Real6 u) { return Real6(Factorial(SafeRound(u))); },                        // 8
    [](Real6 u) { return SafeSqrt(u); },                                           // 9
    [](Real6 u) { return SafeSqr(u); },                                            // 10
    [](Real6 u) { return SafeLog10(u); },                                          // 11
    [](Real6 u) { return SafeLn(u); },                                             // 12
    [](Real6 u) { return Sin(u); },                                                // 13
    [](Real6 u) { return ArcSin(u); },                                             // 14
    [](Real6 u) { return Sinh(u); },                                               // 15
    [](Real6 u) { return ZeroOnError(SafeLn(u + SafeSqrt(SafeSqr(u) + kOne))); },  // 16
    [](Real6 u) { return Cos(u); },                                                // 17
    [](Real6 u) { return ZeroOnError(kHalfPi - ArcSin(u)); },                      // 18
    [](Real6 u) { return Cosh(u); },                                               // 19
    [](Real6 u) {                                                                  // 20
      // A u of -1 or less passes this test but fails in SafeLn: for u = -2 the argument is -2 +
      // 1.732, which is negative.
      if (Abs(u) < kOne) return Fail();
      return ZeroOnError(SafeLn(u + SafeSqrt(SafeSqr(u) - kOne)));
    },
    [](Real6 u) { return ZeroOnError(SafeDivide(Sin(u), Cos(u))); },    // 21
    [](Real6 u) { return Real6(std::atan(u.Value())); },                // 22
    [](Real6 u) { return ZeroOnError(SafeDivide(Sinh(u), Cosh(u))); },  // 23
    [](Real6 u) {                                                       // 24
      // The ends pass this test and fail further on: u = 1 divides by zero in SafeDivide, and u =
      // -1 gives SafeLn a 0.
      if (Abs(u) > kOne) return Fail();
      return ZeroOnError(Real6(0.5) * SafeLn(SafeDivide(kOne + u, kOne - u)));
    },
    [](Real6 u) { return ZeroOnError(SafeDivide(Cos(u), Sin(u))); },             // 25
    [](Real6 u) { return ZeroOnError(kHalfPi - Real6(std::atan(u.Value()))); },  // 26
    [](Real6 u) { return ZeroOnError(SafeDivide(Cosh(u), Sinh(u))); },           // 27
    [](Real6 u) {                                                                // 28
      // Here too 1 and -1 pass and then fail, in SafeDivide and SafeLn respectively.
      if (Abs(u) < kOne) return Fail();
      return ZeroOnError(Real6(0.5) * SafeLn(SafeDivide(kOne + u, u - kOne)));
    },
    [](Real6 u) { return ZeroOnError(SafeDivide(kOne, Cos(u))); },  // 29
    [](Real6 u) { return ZeroOnError(SafeDivide(kOne, Sin(u))); },  // 30
    [](Real6 u) { return Sign(u); },                                // 31
    [](Real6 u) { return u; },                                      // 32
};
// This catches a missing or extra entry but not two swapped ones; BuiltinFunctionFor finds an
// entry by its position alone.
static_assert(std::size(kBuiltins) == kBuiltinTokens - 6);

}  // namespace

std::int32_t SafeRound(Real6 x) {
  // The range test has to come before the cast, because converting a double that does not fit the
  // integer type is undefined. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (x < -kIntBound || x > kIntBound) {
    MathError = true;
    return 0;
  }
  return static_cast<std::int32_t>(std::round(x.Value()));
}

std::int32_t Factorial(std::int32_t n) {
  // Token 8 passes the result of SafeRound straight in, so a failed rounding ends here.
  if (MathError) return 0;
  if (n <= 2) return n;
  std::int64_t product = 1;
  for (std::int64_t k = 2; k <= n; ++k) {
    product *= k;
    // Testing after each factor keeps the 64-bit product from overflowing: 12! = 479001600 passes,
    // and 13! = 6227020800 stops the loop with an error.
    if (product >= 2147483647) {
      MathError = true;
      return 0;
    }
  }
  return static_cast<std::int32_t>(product);
}

Real6 PowerByInteger(Real6 a, int n) {
  if (n == 0) {
    MathError = false;  // x^0 is 1 whatever came before
    return kOne;
  }
  const bool negative = a < kZero;
  if (negative) a = -a;
  // A base within 1e-7 of zero counts as zero: a positive exponent gives 0, and a negative one is
  // an error, like a division by zero.
  if (!(a > kTinyBase)) return n > 0 ? kZero : Fail();
  const double magnitude = MultipliedPower(a.Value(), n < 0 ? -n : n);
  const bool large = magnitude > kPowerHigh, small = magnitude < kPowerLow;
  // For a negative n the result is 1 / magnitude, so the bounds change places: 0.5^-64 has a tiny
  // magnitude and is an error, while 2^-64 has a large one and gives 0.
  if (n > 0 ? large : small) return Fail();
  if (n > 0 ? small : large) return kZero;
  const Real6 result = n > 0 ? Real6(magnitude) : Real6(1.0 / magnitude);
  // The sign taken off the base comes back for odd exponents: (-2)^3 is worked out as 8 and
  // returned as -8.
  return negative && (n & 1) ? -result : result;
}

Real6 Power(Real6 a, Real6 b) {
  const bool whole = IsInteger(b);
  if (whole && std::fabs(b.Value()) <= kMaxMultipliedExponent)
    return PowerByInteger(a, static_cast<int>(b.Value()));
  Real6 result;
  bool negative = false;
  if (a < kZero) {
    if (!whole) {
      MathError = true;  // a negative base needs a whole exponent
    } else {
      negative = true;
      a = -a;
    }
  }
  if (a > kTinyBase) {
    result = PositivePower(SafeLn(a), b);
    // Halving tests whether the exponent is odd: 65 / 2 = 32.5 is not whole, so the result turns
    // negative, while 66 / 2 = 33 leaves it positive.
    if (negative && !IsInteger(b / 2.0)) result = -result;
  } else if (!(b > kZero)) {
    MathError = true;
  }
  return result;
}

bool IsPowerBase(Real6 a) {
  return a > kTinyBase;
}

// Power without its sign cases, which a base beyond 1e-7 never meets.
Real6 PowerOfBase(Real6 a, Real6 ln_a, Real6 b) {
  // This must stay the same test as in Power, or a precomputed logarithm would change the value of
  // a formula.
  if (IsInteger(b) && std::fabs(b.Value()) <= kMaxMultipliedExponent)
    return PowerByInteger(a, static_cast<int>(b.Value()));
  return PositivePower(ln_a, b);
}

Real6 SafeSqrt(Real6 x) {
  return x < kZero ? Fail() : Real6(std::sqrt(x.Value()));
}
Real6 SafeLn(Real6 x) {
  return x > kZero ? Real6(std::log(x.Value())) : Fail();
}
Real6 SafeLog10(Real6 x) {
  return x > kZero ? SafeLn(x) / kLn10 : Fail();
}
Real6 SafeSqr(Real6 x) {
  return x < -kSqrBound || x > kSqrBound ? Fail() : x * x;
}

Real6 SafeExp(Real6 x) {
  // Both ends fail here, whereas PositivePower gives 0 for a result that is too small. Sinh and
  // Cosh need e^u and e^-u, so they fail once u passes 27.5 in either direction.
  return x < -kExpBound || x > kExpBound ? Fail() : Real6(std::exp(x.Value()));
}

BuiltinFunction BuiltinFunctionFor(int token) {
  return token >= 7 && token <= kBuiltinTokens ? kBuiltins[token - 7] : nullptr;
}

Real6 ApplyFunction(int token, Real6 u) {
  const BuiltinFunction f = BuiltinFunctionFor(token);
  return f ? f(u) : u;
}

}  // namespace vdx::formula
