#pragma once

#include "formula/real6.h"

namespace vdx::plot {

// What the curve choice of the graph page asks for, shared with the plot view.
// 1 f, 2 f', 3 f'', 4 to 6 the integral curves of f, f', f''.
extern int WhichFunction;
extern formula::Real6 IntegralPointX;
extern formula::Real6 IntegralPointY;
extern bool MultiColourFamilies;
// The last DrawFunction asked for an integral curve.
extern bool IntegralMode;

// The start-up values of the curve choice.
void ResetCurveChoice();

}  // namespace vdx::plot
