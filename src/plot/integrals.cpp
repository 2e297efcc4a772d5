#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "formula/real6.h"
#include "formula/state.h"
#include "plot/analysis.h"
#include "plot/point_evaluator.h"

namespace vdx::plot {

using formula::Abs;
using formula::MathError;

namespace {

const Real6 kZero;
const Real6 kOne = 1.0;
const Real6 kTwo = 2.0;
const Real6 kThree = 3.0;
const Real6 kFour = 4.0;
const Real6 kPi = formula::ConstPi();
constexpr int kMaxDoubleSteps = 500;
const Real6 kSymmetryBound = 1e-10;

Real6 PlainSqrt(Real6 v) {
  return std::sqrt(v.Value());
}

// Evaluates points on their own, a failing one as 0, and remembers whether any failed.
// A point's outcome depends on x alone, so each x is evaluated once: the refinements and
// the four integrals meet the same points again and again.
// Invariant: cache_ holds the outcome of every x evaluated so far, by its bits.
class LenientEvaluator {
 public:
  LenientEvaluator(const CurveSet& curves, int index) : curve_(curves, index) {}
  Real6 operator()(Real6 x) {
    const auto [at, added] = cache_.try_emplace(std::bit_cast<std::uint64_t>(x.Value()));
    if (added) at->second = curve_.At(x);
    const Point p = at->second;
    failed_ = failed_ || p.failed;
    return p.failed ? kZero : p.y;
  }
  bool AnyFailed() const { return failed_; }

 private:
  PointEvaluator curve_;
  std::unordered_map<std::uint64_t, Point> cache_;
  bool failed_ = false;
};

// Simpson sums with twice as many subintervals each time, until the relative change is
// within the tolerance or 512 subintervals have been summed.
Real6 Refined(const std::function<Real6(Real6)>& g, Real6 a, Real6 b, Real6 tolerance) {
  Real6 previous = SimpsonSum(g, 2, a, b);
  Real6 current;
  for (int m = 4; m <= kMaxDoubleSteps; m *= 2) {
    current = SimpsonSum(g, m, a, b);
    const Real6 change = current == kZero ? kZero : Abs((current - previous) / current);
    previous = current;
    if (change <= tolerance) break;
  }
  return current;
}

}  // namespace

Real6 SimpsonSum(const std::function<Real6(Real6)>& g, int m, Real6 a, Real6 b) {
  const Real6 h = (b - a) / Real6(2.0 * m);
  Real6 s = g(b) + g(a);
  for (int i = 0; i < m; ++i) s += kFour * g(a + Real6(2.0 * i + 1) * h);
  for (int i = 1; i < m; ++i) s += kTwo * g(a + Real6(2.0 * i) * h);
  return s * h / kThree;
}

IntegralValues Integrals(const CurveSet& curves, Real6 a, Real6 b, Real6 tolerance,
                         const Text255& text, int selector) {
  if (selector != kSelectF && selector != kSelectF1) return {};
  const int index = curves.FindFunction(text, selector);
  if (index < 0) return {};
  const Formula& function = *curves.FormulaAt(index);
  const Formula& derivative = *curves.FormulaAt(index + 1);
  IntegralValues v;
  // A formula that did not compile is only half built: what needs it stays 0.
  if (function.CompileError) {
    MathError = true;
    return v;
  }
  LenientEvaluator f(curves, index);
  v.Area = Refined([&](Real6 x) { return f(x); }, a, b, tolerance);
  v.Volume = Refined(
      [&](Real6 x) {
        const Real6 y = f(x);
        return kPi * (y * y);
      },
      a, b, tolerance);
  if (derivative.CompileError) {
    MathError = true;
    return v;
  }
  LenientEvaluator d(curves, index + 1);
  const auto stretch = [&](Real6 x) {
    const Real6 slope = d(x);
    return PlainSqrt(kOne + slope * slope);
  };
  v.Surface = Refined([&](Real6 x) { return kTwo * kPi * f(x) * stretch(x); }, a, b, tolerance);
  v.ArcLength = Refined(stretch, a, b, tolerance);
  MathError = f.AnyFailed() || d.AnyFailed();
  return v;
}

SymmetryAnswers TestSymmetry(const CurveSet& curves, std::int16_t n, Real6 h, const Text255& text,
                             int selector) {
  SymmetryAnswers answers;
  const int index = curves.FindFunction(text, selector);
  if (index < 0 || n < 1) return answers;
  if (curves.FormulaAt(index)->CompileError) {
    MathError = true;  // never evaluated
    return answers;
  }
  LenientEvaluator f(curves, index);
  Real6 x;
  // Once both answers are no, further samples change nothing.
  for (int i = 1; i <= n && (answers.Point || answers.Axis); ++i) {
    x += h;
    const Real6 left = f(-x);
    const Real6 right = f(x);
    if (answers.Point) answers.Point = Abs(left + right) < kSymmetryBound;
    if (answers.Axis) answers.Axis = Abs(right - left) < kSymmetryBound;
  }
  MathError = f.AnyFailed();
  return answers;
}

}  // namespace vdx::plot
