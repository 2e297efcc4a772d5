// Evaluates each formula over the 590 points a curve sweep takes, in our engine and in
// muparser, so the two can be compared in one run.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <array>
#include <string>

#include "formula/flat_formula.h"
#include "formula/formula.h"
#include "formula/state.h"

namespace {

namespace f = vdx::formula;

struct Case {
  const char* ours;
  const char* muparser;
};

constexpr std::array<Case, 6> kCases = {{
    {"X^2-4", "x^2-4"},
    {"SIN(X)*COS(X)", "sin(x)*cos(x)"},
    {"3*X^3-2*X^2+X-5", "3*x^3-2*x^2+x-5"},
    {"SQRT(X^2+1)/(X+2)", "sqrt(x^2+1)/(x+2)"},
    {"E^(-X^2/2)", "E^(-x^2/2)"},
    {"LN(ABS(X)+1)*ARCTAN(X)", "ln(abs(x)+1)*atan(x)"},
}};

constexpr int kPoints = 590;
constexpr double kFrom = -10.0;
constexpr double kStep = 20.0 / kPoints;

template <typename Evaluator>
void Sweep(benchmark::State& state, const Evaluator& evaluator) {
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kPoints; ++i) {
      f::MathError = false;
      sum += evaluator.Evaluate(kFrom + i * kStep).Value();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

const Case& Chosen(benchmark::State& state) {
  const Case& c = kCases[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(c.ours);
  return c;
}

// The node chain, as the engine evaluates it everywhere.
void Ours(benchmark::State& state) {
  f::MathError = false;
  Sweep(state, *f::CompileFormula(Chosen(state).ours));
}

// The flat form of the same chain, for curve sweeps.
void OursFlat(benchmark::State& state) {
  f::MathError = false;
  Sweep(state, *f::FlatFormula::Build(*f::CompileFormula(Chosen(state).ours)));
}

void Muparser(benchmark::State& state) {
  const Case& c = kCases[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(c.muparser);
  double x = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.DefineConst("E", 2.7182818);
  parser.SetExpr(c.muparser);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kPoints; ++i) {
      x = kFrom + i * kStep;
      sum += parser.Eval();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(Ours)->DenseRange(0, kCases.size() - 1);
BENCHMARK(OursFlat)->DenseRange(0, kCases.size() - 1);
BENCHMARK(Muparser)->DenseRange(0, kCases.size() - 1);

}  // namespace

BENCHMARK_MAIN();
