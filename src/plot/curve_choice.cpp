/*
 * Defines the globals of the curve choice; ResetCurveChoice repeats their initial values, so
 * change both together.
 */
#include "plot/curve_choice.h"

namespace vdx::plot {

int WhichFunction = 1;
formula::Real6 IntegralPointX;
formula::Real6 IntegralPointY;
bool MultiColourFamilies = true;
bool IntegralMode = false;

void ResetCurveChoice() {
  WhichFunction = 1;
  IntegralPointX = IntegralPointY = formula::Real6();
  MultiColourFamilies = true;
  IntegralMode = false;
}

}  // namespace vdx::plot
