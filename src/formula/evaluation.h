#pragma once

#include <cmath>

#include "formula/maths.h"
#include "formula/real6.h"
#include "formula/state.h"

// The steps both evaluators (the node chain and its flat form) take, so that they give
// the same values and errors.
namespace vdx::formula::evaluation {

inline const Real6 kNegligible = 1e-9;
inline const Real6 kProductBound = ConstMaxInt();

inline Real6 Significant(Real6 v) {
  return Magnitude(v) < kNegligible.Value() ? Real6() : v;
}

// The product bound |w| < R(B / |v|), B = 2147483647 and R the rounding to a Real6, is
// decided by the double product p = |v| |w| (1 + e'), |e'| <= 2^-53, outside a narrow band
// around B. With q = B / |v|, the rounded quotient is q (1 + e), |e| < 2^-39. Below the
// band, p < B (1 - 2^-36) gives |w| < q (1 - 2^-37) < R(q); above it, p > B (1 + 2^-36)
// gives |w| > q (1 + 2^-37) > R(q). Rounding the band's ends moves them by 2^-53 at most.
inline const double kNearBoundLow = kProductBound.Value() * (1.0 - 0x1p-36);
inline const double kNearBoundHigh = kProductBound.Value() * (1.0 + 0x1p-36);

inline bool BeyondProductBound(double v_magnitude, double w_magnitude, double product_magnitude) {
  if (product_magnitude < kNearBoundLow) return false;
  if (product_magnitude > kNearBoundHigh) return true;
  return !(w_magnitude < Real6(kProductBound.Value() / v_magnitude).Value());
}

inline Real6 Multiply(Real6 v, Real6 w) {
  const double product = v.Value() * w.Value();
  if (BeyondProductBound(Magnitude(v), Magnitude(w), std::fabs(product))) {
    MathError = true;
    return v;
  }
  return product;
}

// v joined with the value w of the rest of the chain by the rest's operator Op.
template <char Op>
inline Real6 JoinBy(Real6 v, Real6 w) {
  v = Significant(v);
  w = Significant(w);
  if constexpr (Op == '+' || Op == '-') return SafeAdd(v, w);
  if constexpr (Op == '*') return Multiply(v, w);
  if constexpr (Op == '/') return SafeDivide(v, w);
  if constexpr (Op == '^') return Power(v, w);
  return v;
}

inline Real6 Join(char op, Real6 v, Real6 w) {
  switch (op) {
    case '+':
    case '-':
      return JoinBy<'+'>(v, w);
    case '*':
      return JoinBy<'*'>(v, w);
    case '/':
      return JoinBy<'/'>(v, w);
    case '^':
      return JoinBy<'^'>(v, w);
    default:
      return Significant(v);
  }
}

Real6 CallUserFunction(int code, Real6 argument);

// K, L or M for tokens 4, 5 and 6.
inline const Real6& FamilyConstant(int token) {
  return token == 4 ? FamilyK : token == 5 ? FamilyL : FamilyM;
}

}  // namespace vdx::formula::evaluation
