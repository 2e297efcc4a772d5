#include <cstdint>
#include <optional>

#include "formula/state.h"
#include "plot/analysis.h"
#include "plot/point_evaluator.h"
#include "plot/zero_search.h"

namespace vdx::plot {

using formula::MathError;

namespace {

const Real6 kZero;
const Real6 kTwo = 2.0;

bool Refused(Real6 from, Real6 to, Real6 step) {
  if (ScanFits(from, to, step)) return false;
  MathError = true;
  return true;
}

// The scan driver: searches the next zero of d from x on; on_search(x, z) sees each
// search (MathError tells whether it found z) and returns false to end the scan. When z,
// found or not, lies at least one step beyond x, the next search starts at z + after_zero.
template <typename OnSearch>
void Drive(const Formula& d, Real6 from, Real6 to, Real6 step, Real6 after_zero,
           OnSearch on_search) {
  ZeroSearch search(d, to, step);
  for (Real6 x = from; x < to;) {
    const Real6 z = search.From(x);
    if (!on_search(x, z)) return;
    const Real6 next = x + step <= z ? z + after_zero : x + step;
    if (!(next > x)) return;
    x = next;
  }
}

// The selected formula and the next one of its function, its derivative.
struct Pair {
  const Formula* f = nullptr;
  const Formula* d = nullptr;
};

Pair FunctionAndDerivative(const CurveSet& curves, const Text255& text, int selector) {
  if (selector != kSelectF && selector != kSelectF1) return {};
  const int index = curves.FindFunction(text, selector);
  return {curves.FormulaAt(index), curves.FormulaAt(index + 1)};
}

// Both neighbours of z must evaluate, and the derivative change its sign between them.
std::optional<std::uint8_t> ExtremumKind(const PointEvaluator& d, Real6 z, Real6 h) {
  const Point before = d.At(z - h);
  const Point after = d.At(z + h);
  if (before.failed || after.failed) return std::nullopt;
  if (before.y > kZero && after.y < kZero) return 1;
  if (before.y < kZero && after.y > kZero) return 0;
  return std::nullopt;
}

}  // namespace

bool ScanFits(Real6 from, Real6 to, Real6 step) {
  if (!(from < to)) return true;
  return step > kZero && !((to.Value() - from.Value()) / step.Value() > kMaxScanSteps);
}

AnalysisList FindZeros(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                       const Text255& text, int selector) {
  const Formula* f = curves.FormulaAt(curves.FindFunction(text, selector));
  if (!f || Refused(from, to, step)) return {};
  AnalysisList zeros;
  Drive(*f, from, to, step, step, [&](Real6, Real6 z) {
    if (!MathError) zeros.push_back({z, {}, 0});
    MathError = false;
    return true;
  });
  return zeros;
}

AnalysisList FindExtrema(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                         const Text255& text, int selector) {
  const Pair p = FunctionAndDerivative(curves, text, selector);
  if (!p.f) {
    MathError = true;
    return {};
  }
  if (Refused(from, to, step)) return {};
  const PointEvaluator f(*p.f);
  const PointEvaluator d(*p.d);
  AnalysisList extrema;
  Drive(*p.d, from, to, step, step, [&](Real6, Real6 z) {
    if (MathError || p.f->CompileError || p.d->CompileError) {
      MathError = true;
      return false;
    }
    if (const auto kind = ExtremumKind(d, z, step)) extrema.push_back({z, f.At(z).y, *kind});
    MathError = false;
    return true;
  });
  return extrema;
}

AnalysisList FindInflections(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                             const Text255& text) {
  const int index = curves.FindFunction(text, kSelectF2);
  if (index < 0 || Refused(from, to, step)) return {};
  const PointEvaluator f(*curves.FormulaAt(index - 2));
  const PointEvaluator f2(*curves.FormulaAt(index));
  AnalysisList inflections;
  Drive(*curves.FormulaAt(index), from, to, step, kTwo * step, [&](Real6, Real6 z) {
    if (!MathError) {
      const Point after = f2.At(z + step);
      const Point before = f2.At(z - step);
      const bool changes = !after.failed && !before.failed && after.y * before.y < kZero;
      inflections.push_back({z, f.At(z).y, changes ? std::uint8_t{1} : std::uint8_t{0}});
    }
    MathError = false;
    return true;
  });
  return inflections;
}

AnalysisList FindMonotony(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                          const Text255& text, int selector) {
  const Pair p = FunctionAndDerivative(curves, text, selector);
  if (!p.f || Refused(from, to, step)) return {};
  const PointEvaluator d(*p.d);
  AnalysisList changes;
  Drive(*p.d, from, to, step, step, [&](Real6 x, Real6 z) {
    if (!MathError) {
      const bool rising = d.At(x).y > kZero;
      changes.push_back({z, {}, rising ? std::uint8_t{1} : std::uint8_t{0}});
      MathError = false;
    }
    return true;
  });
  return changes;
}

}  // namespace vdx::plot
