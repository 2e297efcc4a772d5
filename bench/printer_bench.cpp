// The PDF printer on the program's two largest jobs: the whole report with its value table
// of 200 rows, and the laser hardcopy at 300 dpi.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "main/calc_commands.h"
#include "platform/codepage.h"
#include "platform/printer_pdf.h"

namespace {

using vdx::platform::PrinterLanguage;

// The job is the text the report command writes to out, turned from UTF-8 into code page 437,
// where each character takes one byte.
std::vector<std::uint8_t> ReportJob() {
  std::ostringstream out, err;
  vdx::calc::RunCalc({"report", "x*e^(-x)"}, out, err);
  const std::string text = vdx::platform::Utf8ToCp437(out.str());
  return {text.begin(), text.end()};
}

// The plot command puts its job in the file named by --out, so the bytes take a detour through the
// temporary folder. The process number in the name keeps benchmarks running side by side off each
// other's file.
std::vector<std::uint8_t> LaserJob() {
  const std::filesystem::path spool =
      std::filesystem::temp_directory_path() / ("vdx_bench_laser_" + std::to_string(getpid()));
  std::ostringstream out, err;
  vdx::calc::RunCalc({"plot", "sin(x)", "--grid", "--print", "laser", "--resolution", "300",
                      "--out", spool.string()},
                     out, err);
  std::ifstream in(spool, std::ios::binary);
  // The empty braces make an end-of-stream iterator, so the vector takes the bytes up to the end
  // of the file.
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(spool);
  return bytes;
}

void Render(benchmark::State& state, const std::vector<std::uint8_t>& job,
            PrinterLanguage language) {
  // Only the rendering is timed, as the job is built before. The throughput counts bytes of the
  // job, not of the rendered result.
  for (auto _ : state) {
    auto rendered = vdx::platform::RenderPrinterJob(job, language);
    benchmark::DoNotOptimize(rendered);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * job.size()));
}

void BM_RenderReport(benchmark::State& state) {
  // Being static, the job is built once, although the library may call this function several times
  // while it settles the number of iterations.
  static const std::vector<std::uint8_t> job = ReportJob();
  Render(state, job, PrinterLanguage::kPcl);
}
BENCHMARK(BM_RenderReport)->Unit(benchmark::kMillisecond);

void BM_RenderLaserHardcopy300Dpi(benchmark::State& state) {
  static const std::vector<std::uint8_t> job = LaserJob();
  Render(state, job, PrinterLanguage::kPcl);
}
BENCHMARK(BM_RenderLaserHardcopy300Dpi)->Unit(benchmark::kMillisecond);

}  // namespace
