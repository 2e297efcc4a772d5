// Evaluates each formula over the 590 points a curve sweep takes, in each of our ways
// (node chain, flat form, blocks of the flat form in each processor variant the machine
// runs) and in muparser, and prints muparser's time over ours for each way at the end.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formula/flat_formula.h"
#include "formula/formula.h"
#include "formula/state.h"
#include "formula/text.h"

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

constexpr std::size_t kPoints = 590;
constexpr double kFrom = -10.0;
constexpr double kStep = 20.0 / kPoints;

// The sweep's points, and where each way puts its values: every way reads and writes the
// same arrays, so that only the evaluation differs.
struct SweepPoints {
  std::array<f::Real6, kPoints> x;
  std::array<double, kPoints> plain_x;
  std::array<f::Real6, kPoints> y;
  SweepPoints() {
    for (std::size_t i = 0; i < kPoints; ++i) {
      plain_x[i] = kFrom + static_cast<double>(i) * kStep;
      x[i] = plain_x[i];
    }
  }
};

template <typename Evaluator>
void Sweep(benchmark::State& state, const Evaluator& evaluator) {
  SweepPoints points;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kPoints; ++i) {
      f::MathError = false;
      points.y[i] = evaluator.Evaluate(points.x[i]);
    }
    benchmark::DoNotOptimize(points.y.data());
    benchmark::ClobberMemory();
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

// The flat form a block of points at a time, as the curve sweeps and scans use it, in
// one processor variant.
void OursBlocks(benchmark::State& state, std::string_view variant) {
  f::FlatFormula::UseBlockVariant(variant);
  f::MathError = false;
  const auto flat = *f::FlatFormula::Build(*f::CompileFormula(Chosen(state).ours));
  SweepPoints points;
  bool errors[kPoints];
  for (auto _ : state) {
    std::fill(std::begin(errors), std::end(errors), false);
    flat.EvaluateEach(points.x, points.y, errors);
    benchmark::DoNotOptimize(points.y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void Muparser(benchmark::State& state) {
  const Case& c = kCases[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(c.muparser);
  double x = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.DefineConst("E", 2.7182818);
  parser.SetExpr(c.muparser);
  SweepPoints points;
  std::array<double, kPoints> y;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kPoints; ++i) {
      x = points.plain_x[i];
      y[i] = parser.Eval();
    }
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// The number texts of formulas, labels and results: NumToText, and the report's fixed form
// with 6 decimals, of the sweep's points at a small, a plain and a large scale.
std::array<f::Real6, 3 * kPoints> NumbersToWrite() {
  const SweepPoints points;
  std::array<f::Real6, 3 * kPoints> numbers;
  for (std::size_t i = 0; i < kPoints; ++i) {
    numbers[3 * i] = points.plain_x[i] / 997.0;
    numbers[3 * i + 1] = points.x[i];
    numbers[3 * i + 2] = points.plain_x[i] * 123456.789;
  }
  return numbers;
}

void NumberTexts(benchmark::State& state) {
  const auto numbers = NumbersToWrite();
  for (auto _ : state) {
    std::size_t length = 0;
    for (const f::Real6 v : numbers) length += f::NumToText(v).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(numbers.size()));
}

void FixedTexts(benchmark::State& state) {
  const auto numbers = NumbersToWrite();
  for (auto _ : state) {
    std::size_t length = 0;
    for (const f::Real6 v : numbers) length += f::FixedDigits(f::Magnitude(v), 6).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(numbers.size()));
}

BENCHMARK(NumberTexts);
BENCHMARK(FixedTexts);
BENCHMARK(Ours)->DenseRange(0, kCases.size() - 1);
BENCHMARK(OursFlat)->DenseRange(0, kCases.size() - 1);
BENCHMARK(Muparser)->DenseRange(0, kCases.size() - 1);

// Each run's time by its name ("Ours/2"); with repetitions their median.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedRealTime();
      } else {
        times_[name].push_back(run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // muparser's time over ours for each way and formula, and their geometric mean.
  void PrintRatios(const std::vector<std::string>& ways) {
    std::printf("\nmuparser time / our time\n%-24s", "formula");
    for (const std::string& way : ways) std::printf(" %*s", Width(way), way.c_str());
    std::printf("\n");
    std::map<std::string, double> log_sums;
    for (std::size_t c = 0; c < kCases.size(); ++c) {
      std::printf("%-24s", kCases[c].ours);
      const std::string arg = "/" + std::to_string(c);
      for (const std::string& way : ways) {
        const double ratio = Time("Muparser" + arg) / Time(way + arg);
        log_sums[way] += std::log(ratio);
        std::printf(" %*.2f", Width(way), ratio);
      }
      std::printf("\n");
    }
    std::printf("%-24s", "geometric mean");
    for (const std::string& way : ways)
      std::printf(" %*.2f", Width(way),
                  std::exp(log_sums[way] / static_cast<double>(kCases.size())));
    std::printf("\n");
  }

 private:
  static int Width(const std::string& way) { return std::max(8, static_cast<int>(way.size())); }
  double Time(const std::string& name) {
    if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
    std::vector<double>& t = times_[name];
    if (t.empty()) return NAN;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
  }

  std::map<std::string, double> medians_;
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> ways = {"Ours", "OursFlat"};
  for (const std::string_view variant : f::FlatFormula::BlockVariants()) {
    if (!f::FlatFormula::UseBlockVariant(variant)) continue;
    const std::string way = "OursBlocks/" + std::string(variant);
    benchmark::RegisterBenchmark(way.c_str(), OursBlocks, variant)
        ->DenseRange(0, kCases.size() - 1);
    ways.push_back(way);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(ways);
  benchmark::Shutdown();
}
