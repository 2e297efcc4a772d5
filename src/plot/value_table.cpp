#include "formula/state.h"
#include "plot/analysis.h"
#include "plot/point_evaluator.h"

namespace vdx::plot {

AnalysisList ValueList(const Formula& f, Real6 x0, Real6 h, std::int16_t n) {
  if (f.CompileError) return {};
  WalkEvaluator curve(f, h);
  AnalysisList values;
  Real6 x = x0;
  for (int i = 1; i <= n; ++i) {
    const Point p = curve.At(x);
    // A failing point is overwritten by the next one; only a failing last point stays.
    if (!p.failed || i == n) values.push_back({p.failed ? Real6() : p.y, x});
    x += h;
  }
  formula::MathError = false;
  return values;
}

AnalysisList ValueTable(const CurveSet& curves, Real6 x0, Real6 h, std::int16_t n,
                        const Text255& text, int selector) {
  const Formula* f = curves.FormulaAt(curves.FindFunction(text, selector));
  if (!f) return {};
  return ValueList(*f, x0, h, n);
}

}  // namespace vdx::plot
