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
  return Abs(v) < kNegligible ? Real6() : v;
}

inline Real6 Multiply(Real6 v, Real6 w) {
  if (v != Real6() && !(Abs(w) < kProductBound / Abs(v))) {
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

}  // namespace vdx::formula::evaluation
