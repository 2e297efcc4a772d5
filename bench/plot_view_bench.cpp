// One full repaint of the graph page's plot view with three curves (background, axes,
// ticks, saved picture, the three sweeps), with and without grid and labels, and the
// repaint from the saved picture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "formula/state.h"
#include "platform/graphics_device.h"
#include "plot/curve_choice.h"
#include "plot/plot_view.h"
#include "toolkit/toolkit_state.h"

namespace {

namespace f = vdx::formula;
namespace p = vdx::plot;

std::unique_ptr<p::PlotView> ThreeCurves(bool grid_and_labels) {
  auto& device = vdx::platform::Device();
  if (!device.IsOpen() && !device.OpenDevice("")) {
    std::cerr << device.OpenError() << '\n';
    std::exit(1);
  }
  device.Reset();
  vdx::toolkit::ResetToolkitState();
  p::RegisterPlotColours();
  f::ResetFormulaState();
  // The graph page's place: the view inside the main window's client area.
  device.SetClipView(9, 46, 634, 474, true);
  auto plot = std::make_unique<p::PlotView>(10, 10, 600, 400, p::PlotView::kCommand, -10.0, -10.0,
                                            10.0, 10.0);
  plot->Draw();
  for (const char* text : {"SIN(X)*5", "X^2-4", "3*X^3-2*X^2+X-5"}) {
    f::Text255 t = text;
    plot->AddFunction(t);
    plot->DrawFunction(t, 1);
  }
  if (grid_and_labels) {
    plot->DrawGrid(true);
    plot->ToggleLabels();
  }
  return plot;
}

void BM_FullRepaintThreeCurves(benchmark::State& state) {
  auto plot = ThreeCurves(state.range(0) != 0);
  p::RangeRecord marks;
  plot->GetMarksRange(marks);
  for (auto _ : state) {
    // A changed tick step invalidates the saved picture, as any change of the system does.
    marks.stepx = marks.stepx == f::Real6(1.0) ? f::Real6(2.0) : f::Real6(1.0);
    plot->SetMarksRange(marks);
    plot->Draw();
    benchmark::DoNotOptimize(vdx::platform::Device().Generation());
  }
}
BENCHMARK(BM_FullRepaintThreeCurves)->Arg(0)->Arg(1)->ArgName("grid_and_labels");

void BM_RepaintFromSavedPicture(benchmark::State& state) {
  auto plot = ThreeCurves(false);
  for (auto _ : state) {
    plot->Draw();
    benchmark::DoNotOptimize(vdx::platform::Device().Generation());
  }
}
BENCHMARK(BM_RepaintFromSavedPicture);

}  // namespace

BENCHMARK_MAIN();
