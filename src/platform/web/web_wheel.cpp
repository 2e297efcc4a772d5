/*
 * Scales a wheel delta to notches by its unit, adds what earlier calls left over, returns the
 * whole notches and keeps the fraction: 250 pixels give 2 and leave 0.5.
 */
#include "platform/web/web_wheel.h"

#include <cmath>

namespace vdx::platform {

namespace {

double NotchesIn(double deltaY, WheelNotches::Mode mode) {
  switch (mode) {
    case WheelNotches::Mode::Pixel:
      return deltaY / 100;
    case WheelNotches::Mode::Line:
      return deltaY / 3;
    case WheelNotches::Mode::Page:
      return deltaY;
  }
  return 0;
}

}  // namespace

int WheelNotches::Add(double deltaY, Mode mode) {
  const double turn = NotchesIn(deltaY, mode);
  if (!std::isfinite(turn)) return 0;
  if (turn * remainder_ < 0) remainder_ = 0;
  // A small tolerance, so that three deltas of 33.3 pixels still make a notch.
  const double total = remainder_ + turn;
  const double whole = std::trunc(total + (total < 0 ? -1e-6 : 1e-6));
  remainder_ = total - whole;
  // Bounded before the cast, which is undefined for a double outside int's range; notches beyond
  // 1000 are dropped, not carried over.
  if (std::abs(whole) > 1000) return whole < 0 ? -1000 : 1000;
  return static_cast<int>(whole);
}

}  // namespace vdx::platform
