/*
 * Tabulates a formula at n points from x0 on, h apart, in a single walk. An entry holds the value
 * first and its x second; a formula that is absent or did not compile gives an empty list.
 */
#include "formula/state.h"
#include "plot/analysis.h"
#include "plot/point_evaluator.h"

namespace vdx::plot {
namespace {

AnalysisList Values(WalkEvaluator curve, Real6 x0, Real6 h, std::int16_t n) {
  AnalysisList values;
  Real6 x = x0;
  for (int i = 1; i <= n; ++i) {
    const Point p = curve.At(x);
    // A failing point is overwritten by the next one; only a failing last point stays.
    if (!p.failed || i == n) values.push_back({p.failed ? Real6() : p.y, x});
    // Adding h to the last x yields the very point the evaluator expects next, so it can go on
    // along its batch.
    x += h;
  }
  formula::MathError = false;
  return values;
}

}  // namespace

AnalysisList ValueList(const Formula& f, Real6 x0, Real6 h, std::int16_t n) {
  if (f.CompileError) return {};
  return Values(WalkEvaluator(f, h), x0, h, n);
}

AnalysisList ValueTable(const CurveSet& curves, Real6 x0, Real6 h, std::int16_t n,
                        const Text255& text, int selector) {
  const int index = curves.FindFunction(text, selector);
  const Formula* f = curves.FormulaAt(index);
  if (!f || f->CompileError) return {};
  return Values(WalkEvaluator(curves, index, h), x0, h, n);
}

}  // namespace vdx::plot
