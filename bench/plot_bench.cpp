// A full curve discussion (the six analyses of the analysis page) of each formula over
// [-10, 10] with step 0.01, the first and a further one, and each analysis alone over all
// six formulas.
#include <benchmark/benchmark.h>

#include <array>

#include "formula/state.h"
#include "plot/curve_set.h"
#include "plot/plot_state.h"
#include "plot/report.h"

namespace {

namespace f = vdx::formula;
namespace p = vdx::plot;

constexpr std::array<const char*, 6> kFormulas = {
    "X^2-4",      "SIN(X)*COS(X)",          "3*X^3-2*X^2+X-5", "SQRT(X^2+1)/(X+2)",
    "E^(-X^2/2)", "LN(ABS(X)+1)*ARCTAN(X)",
};

// OneAnalysisOfAll picks its label from kNames by the same index, so a change of order here needs
// the same change there.
constexpr std::array<p::AnalysisKind, 6> kAnalyses = {
    p::AnalysisKind::kZeros,    p::AnalysisKind::kValueTable,
    p::AnalysisKind::kExtrema,  p::AnalysisKind::kInflections,
    p::AnalysisKind::kMonotony, p::AnalysisKind::kSymmetryAndIntegrals,
};

struct Discussion {
  p::CurveSet curves;
  std::array<f::Text255, kFormulas.size()> texts;

  // The resets come before the first AddFunction, so that a benchmark does not start from the
  // state its predecessor left. Both benchmarks build this object outside their timed loop, which
  // keeps the compiling of the formulas out of the figures.
  Discussion() {
    f::ResetFormulaState();
    p::ResetPlotState();
    for (std::size_t i = 0; i < kFormulas.size(); ++i) {
      texts[i] = kFormulas[i];
      // The text given to AddFunction is kept, because Run names the curve by it.
      curves.AddFunction(texts[i]);
    }
  }

  std::size_t Run(std::size_t formula, p::AnalysisKind kind) const {
    // From -10 to 10 with step 0.01 makes 2000 steps per analysis; the 1 selects f itself and not
    // a derivative.
    const p::AnalysisRequest q{-10.0, 10.0, 0.01, texts[formula], 1, kind};
    return p::AnalysisLines(curves, q).size();
  }
};

// The first discussion of a function builds the flat forms of f, f' and f''; taking its
// formulas for changing drops them again. A further discussion finds them kept.
template <bool kFirst>
void Discussed(benchmark::State& state) {
  Discussion d;
  const auto formula = static_cast<std::size_t>(state.range(0));
  state.SetLabel(kFormulas[formula]);
  for (auto _ : state) {
    if constexpr (kFirst)
      for (int i = 0; i < 3; ++i)
        benchmark::DoNotOptimize(d.curves.FormulaAt(3 * static_cast<int>(formula) + i));
    std::size_t lines = 0;
    for (const p::AnalysisKind kind : kAnalyses) lines += d.Run(formula, kind);
    benchmark::DoNotOptimize(lines);
  }
}
void FullDiscussion(benchmark::State& state) {
  Discussed<true>(state);
}
void FullDiscussionAgain(benchmark::State& state) {
  Discussed<false>(state);
}
BENCHMARK(FullDiscussion)->DenseRange(0, kFormulas.size() - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(FullDiscussionAgain)->DenseRange(0, kFormulas.size() - 1)->Unit(benchmark::kMillisecond);

void OneAnalysisOfAll(benchmark::State& state) {
  const Discussion d;
  const p::AnalysisKind kind = kAnalyses[static_cast<std::size_t>(state.range(0))];
  static constexpr std::array<const char*, 6> kNames = {
      "zeros", "value table", "extrema", "inflections", "monotony", "symmetry and integrals"};
  state.SetLabel(kNames[static_cast<std::size_t>(state.range(0))]);
  for (auto _ : state) {
    std::size_t lines = 0;
    for (std::size_t formula = 0; formula < kFormulas.size(); ++formula)
      lines += d.Run(formula, kind);
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(OneAnalysisOfAll)->DenseRange(0, kAnalyses.size() - 1)->Unit(benchmark::kMillisecond);

// Each analysis of each formula alone: where a discussion spends its time.
void OneAnalysis(benchmark::State& state) {
  const Discussion d;
  const auto formula = static_cast<std::size_t>(state.range(0));
  const p::AnalysisKind kind = kAnalyses[static_cast<std::size_t>(state.range(1))];
  state.SetLabel(kFormulas[formula]);
  for (auto _ : state) benchmark::DoNotOptimize(d.Run(formula, kind));
}
BENCHMARK(OneAnalysis)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kFormulas.size() - 1, 1),
                   benchmark::CreateDenseRange(0, kAnalyses.size() - 1, 1)})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
