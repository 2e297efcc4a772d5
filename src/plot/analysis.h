#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "formula/formula.h"
#include "formula/real6.h"
#include "formula/text.h"
#include "plot/curve_set.h"

namespace vdx::plot {

using formula::Real6;

// One entry of an analysis result; what the values mean depends on the analysis:
//   zeros:        ValueA x
//   extrema:      ValueA x, ValueB f(x), ResultKind 1 maximum, 0 minimum
//   inflections:  ValueA x, ValueB f(x), ResultKind 1 when f'' changes sign there
//   monotony:     ValueA x where f' is 0, ResultKind 1 when the curve rises up to it
//   value table:  ValueA f(x) (0 for a failing last point), ValueB x
struct AnalysisResult {
  Real6 ValueA;
  Real6 ValueB;
  std::uint8_t ResultKind = 0;

  friend bool operator==(const AnalysisResult&, const AnalysisResult&) = default;
};

// Entries in the order found (increasing x); the caller owns the list.
using AnalysisList = std::vector<AnalysisResult>;

// Selectors of the scans: which formula of a function is analysed.
inline constexpr int kSelectF = 1;
inline constexpr int kSelectF1 = 2;
inline constexpr int kSelectF2 = 3;

// A scan that would take more steps than this is refused (MathError, nothing found):
// an interval of that many steps cannot be looked at in a time anybody waits for.
inline constexpr double kMaxScanSteps = 1e7;

// Whether a scan over [from, to) with this step is taken: a step that is not positive
// never reaches the end, and too many steps take hours.
bool ScanFits(Real6 from, Real6 to, Real6 step);

// The first zero of f stepping from a towards b with step h. MathError false when one
// was found, true otherwise (also for h <= 0 and for too many steps).
Real6 FindZero(const Formula& f, Real6 a, Real6 b, Real6 h);

// The scans over [from, to) with a step; text names a function of curves.
AnalysisList FindZeros(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                       const Text255& text, int selector);
// Selector 1 or 2 only; ends with MathError set when it ran into a step without a zero.
AnalysisList FindExtrema(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                         const Text255& text, int selector);
// Always the zeros of f''.
AnalysisList FindInflections(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                             const Text255& text);
// Selector 1 or 2 only.
AnalysisList FindMonotony(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                          const Text255& text, int selector);

// n values of f from x0 on in steps of h; failing points are left out, except the last.
AnalysisList ValueList(const Formula& f, Real6 x0, Real6 h, std::int16_t n);
AnalysisList ValueTable(const CurveSet& curves, Real6 x0, Real6 h, std::int16_t n,
                        const Text255& text, int selector);

// Composite Simpson rule of g over [a, b] with 2m subintervals.
Real6 SimpsonSum(const std::function<Real6(Real6)>& g, int m, Real6 a, Real6 b);

struct IntegralValues {
  Real6 Area;
  Real6 Volume;   // of rotation about the x axis
  Real6 Surface;  // of rotation, signed like f
  Real6 ArcLength;
};
// Every evaluation is judged on its own: a failing point counts as 0, and MathError is
// set afterwards when any point failed. Selector 1 or 2; all 0 otherwise. A formula that
// did not compile is never evaluated: the values that need it stay 0, MathError is set.
IntegralValues Integrals(const CurveSet& curves, Real6 a, Real6 b, Real6 tolerance,
                         const Text255& text, int selector);

struct SymmetryAnswers {
  bool Point = true;  // about the origin
  bool Axis = true;   // about the y axis
};
// Compares f(x) with f(-x) at h, 2h, ... nh; the flag as for Integrals (for a formula that
// did not compile both answers stay true).
SymmetryAnswers TestSymmetry(const CurveSet& curves, std::int16_t n, Real6 h, const Text255& text,
                             int selector);

}  // namespace vdx::plot
