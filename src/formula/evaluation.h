#pragma once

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

// The product bound |w| < 2147483647 / |v|, the quotient taken as a Real6.
inline Real6 Multiply(Real6 v, Real6 w) {
  const double magnitude = Magnitude(v);
  if (magnitude != 0.0 && !(Magnitude(w) < Real6(kProductBound.Value() / magnitude).Value())) {
    MathError = true;
    return v;
  }
  return v * w;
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
