#pragma once

#include "formula/maths.h"
#include "formula/real6.h"
#include "formula/state.h"

// The steps both evaluators (the node chain and its flat form) take, so that they give
// the same values and errors.
namespace vdx::formula::evaluation {

inline const Real6 kNegligible = 1e-9;
inline const Real6 kProductBound = ConstMaxInt();

// v joined with the value w of the rest of the chain by the rest's operator.
inline Real6 Join(char op, Real6 v, Real6 w) {
  if (Abs(v) < kNegligible) v = Real6();
  if (Abs(w) < kNegligible) w = Real6();
  switch (op) {
    case '+':
    case '-':
      return SafeAdd(v, w);
    case '*':
      if (v != Real6() && !(Abs(w) < kProductBound / Abs(v))) {
        MathError = true;
        return v;
      }
      return v * w;
    case '/':
      return SafeDivide(v, w);
    case '^':
      return Power(v, w);
    default:
      return v;
  }
}

Real6 CallUserFunction(int code, Real6 argument);

}  // namespace vdx::formula::evaluation
