#include "formula/maths.h"

#include <cmath>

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
// is not, and far cheaper. The bound test uses the same limits e^-27.5 and e^27.5.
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

double MultipliedPower(double base, std::int64_t exponent) {
  double result = 1.0;
  for (double square = base; exponent != 0; exponent >>= 1, square *= square)
    if (exponent & 1) result *= square;
  return result;
}

Real6 PositivePower(Real6 a, Real6 b) {
  const double exponent = b.Value();
  const double t = std::log(a.Value()) * exponent;
  if (t < -kExpBound.Value() || t > kExpBound.Value()) return Fail();
  return exponent >= 0 ? Real6(std::exp(t)) : Real6(1.0 / std::exp(-t));
}

Real6 Sinh(Real6 u) {
  return ZeroOnError((SafeExp(u) - SafeExp(-u)) / 2.0);
}
Real6 Cosh(Real6 u) {
  return ZeroOnError((SafeExp(u) + SafeExp(-u)) / 2.0);
}

Real6 ArcSin(Real6 u) {
  if (!(Abs(u) < kOne)) return Fail();
  return Real6(std::atan(SafeDivide(u, SafeSqrt(kOne - u * u)).Value()));
}

Real6 Sin(Real6 u) {
  return std::sin(u.Value());
}
Real6 Cos(Real6 u) {
  return std::cos(u.Value());
}

}  // namespace

std::int32_t SafeRound(Real6 x) {
  if (x < -kIntBound || x > kIntBound) {
    MathError = true;
    return 0;
  }
  return static_cast<std::int32_t>(std::round(x.Value()));
}

std::int32_t Factorial(std::int32_t n) {
  if (MathError) return 0;
  if (n <= 2) return n;
  std::int64_t product = 1;
  for (std::int64_t k = 2; k <= n; ++k) {
    product *= k;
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
  if (!(a > kTinyBase)) return n > 0 ? kZero : Fail();
  const double magnitude = MultipliedPower(a.Value(), n < 0 ? -n : n);
  if (magnitude > kPowerHigh || magnitude < kPowerLow) return Fail();
  const Real6 result = n > 0 ? Real6(magnitude) : Real6(1.0 / magnitude);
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
    result = PositivePower(a, b);
    if (negative && !IsInteger(b / 2.0)) result = -result;
  } else if (!(b > kZero)) {
    MathError = true;
  }
  return result;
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
  return x < -kExpBound || x > kExpBound ? Fail() : Real6(std::exp(x.Value()));
}

Real6 Sign(Real6 x) {
  return x > kZero ? kOne : x < kZero ? -kOne : kZero;
}

Real6 ApplyFunction(int token, Real6 u) {
  switch (token) {
    case 7:
      return Abs(u);
    case 8:
      return Real6(Factorial(SafeRound(u)));
    case 9:
      return SafeSqrt(u);
    case 10:
      return SafeSqr(u);
    case 11:
      return SafeLog10(u);
    case 12:
      return SafeLn(u);
    case 13:
      return Sin(u);
    case 14:
      return ArcSin(u);
    case 15:
      return Sinh(u);
    case 16:
      return ZeroOnError(SafeLn(u + SafeSqrt(SafeSqr(u) + kOne)));
    case 17:
      return Cos(u);
    case 18:
      return ZeroOnError(kHalfPi - ArcSin(u));
    case 19:
      return Cosh(u);
    case 20:
      if (Abs(u) < kOne) return Fail();
      return ZeroOnError(SafeLn(u + SafeSqrt(SafeSqr(u) - kOne)));
    case 21:
      return ZeroOnError(SafeDivide(Sin(u), Cos(u)));
    case 22:
      return Real6(std::atan(u.Value()));
    case 23:
      return ZeroOnError(SafeDivide(Sinh(u), Cosh(u)));
    case 24:
      if (Abs(u) > kOne) return Fail();
      return ZeroOnError(Real6(0.5) * SafeLn(SafeDivide(kOne + u, kOne - u)));
    case 25:
      return ZeroOnError(SafeDivide(Cos(u), Sin(u)));
    case 26:
      return ZeroOnError(kHalfPi - Real6(std::atan(u.Value())));
    case 27:
      return ZeroOnError(SafeDivide(Cosh(u), Sinh(u)));
    case 28:
      if (Abs(u) < kOne) return Fail();
      return ZeroOnError(Real6(0.5) * SafeLn(SafeDivide(kOne + u, u - kOne)));
    case 29:
      return ZeroOnError(SafeDivide(kOne, Cos(u)));
    case 30:
      return ZeroOnError(SafeDivide(kOne, Sin(u)));
    case 31:
      return Sign(u);
    default:
      return u;
  }
}

}  // namespace vdx::formula
