// The batch tool's plot command on a data file of 1000 functions, as a worksheet script
// draws it into a picture, and a family of 4001 curves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "formula/state.h"
#include "main/calc_commands.h"
#include "output/own_files.h"
#include "plot/plot_view.h"

namespace {

namespace f = vdx::formula;
namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("vdx_calc_bench_" + std::to_string(getpid()));
    fs::create_directories(p);
    return p;
  }();
  return folder;
}

void RunOrExit(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  if (vdx::calc::RunCalc(args, out, err) != vdx::calc::kOk) {
    std::cerr << err.str();
    std::exit(1);
  }
}

// A data file holding count functions, sines shifted by a hundredth each.
std::string DataFile(int count) {
  const std::string path = (Folder() / ("functions" + std::to_string(count) + ".dat")).string();
  vdx::plot::PlotView view(10, 10, 600, 400, vdx::plot::PlotView::kCommand, -10.0, -10.0, 10.0,
                           10.0);
  for (int i = 0; i < count; ++i) {
    f::Text255 text = "SIN(X+" + std::to_string(i) + "/100)";
    view.AddFunction(text);
  }
  if (!vdx::output::WriteDataFile(path, view)) {
    std::cerr << "cannot write " << path << '\n';
    std::exit(1);
  }
  return path;
}

void BM_LoadThousandFunctions(benchmark::State& state) {
  const std::string data = DataFile(1000);
  const std::string png = (Folder() / "functions.png").string();
  for (auto _ : state) RunOrExit({"plot", "--load-data", data, "--png", png});
}
BENCHMARK(BM_LoadThousandFunctions)->Unit(benchmark::kMillisecond);

// k from -20 to 20 in hundredths: 4001 curves.
void BM_Family4001(benchmark::State& state) {
  const std::string png = (Folder() / "family.png").string();
  for (auto _ : state) RunOrExit({"plot", "SIN(X+K)", "--family", "k=-20,20,0.01", "--png", png});
}
BENCHMARK(BM_Family4001)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Folder(), ignored);
}
