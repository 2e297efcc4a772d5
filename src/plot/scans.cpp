#include <cstdint>
#include <optional>
#include <vector>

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

// The scan driver: searches the next zero of the formula at index d from x on;
// on_search(x, z) sees each search (MathError tells whether it found z) and returns false
// to end the scan. When z, found or not, lies at least one step beyond x, the next search
// starts at z + after_zero. A zero on a step's end is found from both sides of it;
// on_search sees it once.
template <typename OnSearch>
void Drive(const CurveSet& curves, int d, Real6 from, Real6 to, Real6 step, Real6 after_zero,
           OnSearch on_search) {
  ZeroSearch search(curves, d, to, step);
  for (Real6 x = from; x < to;) {
    const Real6 z = search.From(x);
    if (!search.FoundAgain() && !on_search(x, z)) return;
    const Real6 next = x + step <= z ? z + after_zero : x + step;
    if (!(next > x)) return;
    x = next;
  }
}

// The selected formula and the next one of its function, its derivative, with the index of f.
struct Pair {
  const Formula* f = nullptr;
  const Formula* d = nullptr;
  int index = -1;
};

Pair FunctionAndDerivative(const CurveSet& curves, const Text255& text, int selector) {
  if (selector != kSelectF && selector != kSelectF1) return {};
  const int index = curves.FindFunction(text, selector);
  return {curves.FormulaAt(index), curves.FormulaAt(index + 1), index};
}

// Each z with its neighbours a step h either side, as z - h, z + h, ...
std::vector<Real6> Neighbours(const AnalysisList& results, Real6 h) {
  std::vector<Real6> xs;
  xs.reserve(2 * results.size());
  for (const AnalysisResult& r : results) {
    xs.push_back(r.ValueA - h);
    xs.push_back(r.ValueA + h);
  }
  return xs;
}

// Both neighbours of z must evaluate, and the derivative change its sign between them.
std::optional<std::uint8_t> ExtremumKind(Point before, Point after) {
  if (before.failed || after.failed) return std::nullopt;
  if (before.y > kZero && after.y < kZero) return 1;
  if (before.y < kZero && after.y > kZero) return 0;
  return std::nullopt;
}

// ValueB of each result becomes f at its ValueA.
void TakeValues(AnalysisList& results, const PointEvaluator& f) {
  std::vector<Real6> xs;
  xs.reserve(results.size());
  for (const AnalysisResult& r : results) xs.push_back(r.ValueA);
  const std::vector<Point> ys = f.AtEach(xs);
  for (std::size_t i = 0; i < results.size(); ++i) results[i].ValueB = ys[i].y;
}

}  // namespace

bool ScanFits(Real6 from, Real6 to, Real6 step) {
  if (!(from < to)) return true;
  return step > kZero && !((to.Value() - from.Value()) / step.Value() > kMaxScanSteps);
}

AnalysisList FindZeros(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                       const Text255& text, int selector) {
  const int index = curves.FindFunction(text, selector);
  if (!curves.FormulaAt(index) || Refused(from, to, step)) return {};
  AnalysisList zeros;
  Drive(curves, index, from, to, step, step, [&](Real6, Real6 z) {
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
  // The scan's points first, then the values at them a block at a time: evaluating
  // changes nothing but MathError, which the scan sets and clears around them anyway.
  AnalysisList zeros;
  Drive(curves, p.index + 1, from, to, step, step, [&](Real6, Real6 z) {
    if (MathError || p.f->CompileError || p.d->CompileError) {
      MathError = true;
      return false;
    }
    zeros.push_back({z, {}, 0});
    MathError = false;
    return true;
  });
  const std::vector<Point> around =
      PointEvaluator(curves, p.index + 1).AtEach(Neighbours(zeros, step));
  AnalysisList extrema;
  for (std::size_t i = 0; i < zeros.size(); ++i)
    if (const auto kind = ExtremumKind(around[2 * i], around[2 * i + 1]))
      extrema.push_back({zeros[i].ValueA, {}, *kind});
  TakeValues(extrema, PointEvaluator(curves, p.index));
  return extrema;
}

AnalysisList FindInflections(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                             const Text255& text) {
  const int index = curves.FindFunction(text, kSelectF2);
  if (index < 0 || Refused(from, to, step)) return {};
  AnalysisList inflections;
  Drive(curves, index, from, to, step, kTwo * step, [&](Real6, Real6 z) {
    if (!MathError) inflections.push_back({z, {}, 0});
    MathError = false;
    return true;
  });
  const std::vector<Point> around =
      PointEvaluator(curves, index).AtEach(Neighbours(inflections, step));
  for (std::size_t i = 0; i < inflections.size(); ++i) {
    const Point before = around[2 * i];
    const Point after = around[2 * i + 1];
    const bool changes = !after.failed && !before.failed && after.y * before.y < kZero;
    inflections[i].ResultKind = changes ? std::uint8_t{1} : std::uint8_t{0};
  }
  TakeValues(inflections, PointEvaluator(curves, index - 2));
  return inflections;
}

AnalysisList FindMonotony(const CurveSet& curves, Real6 from, Real6 to, Real6 step,
                          const Text255& text, int selector) {
  const Pair p = FunctionAndDerivative(curves, text, selector);
  if (!p.f || Refused(from, to, step)) return {};
  AnalysisList changes;
  std::vector<Real6> starts;
  Drive(curves, p.index + 1, from, to, step, step, [&](Real6 x, Real6 z) {
    if (!MathError) {
      changes.push_back({z, {}, 0});
      starts.push_back(x);
      MathError = false;
    }
    return true;
  });
  const std::vector<Point> slopes = PointEvaluator(curves, p.index + 1).AtEach(starts);
  for (std::size_t i = 0; i < changes.size(); ++i)
    changes[i].ResultKind = slopes[i].y > kZero ? std::uint8_t{1} : std::uint8_t{0};
  return changes;
}

}  // namespace vdx::plot
