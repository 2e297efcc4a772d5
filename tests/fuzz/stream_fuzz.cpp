// Any bytes as a toolkit object stream. A refused stream leaves the running application in
// place; a loaded object stores to a stream that loads again; a loaded plot view is drawn
// in a window with all its functions, within the drawing's work budget.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "formula/state.h"
#include "plot/curve_choice.h"
#include "plot/plot_state.h"
#include "plot/plot_view.h"
#include "toolkit/application.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/window.h"

namespace tk = vdx::toolkit;
namespace p = vdx::plot;

namespace {

// The entry point runs this once per process, through a static. The toolkit is started first, and
// a false result leaves the types unregistered.
bool Started() {
  if (!tk::StartToolkit("")) return false;
  tk::RegisterToolkitTypes();
  p::RegisterPlotTypes();
  p::RegisterPlotColours();
  return true;
}

// Gives the bytes WriteObject makes of the object, which the caller reads back to check the round
// trip.
std::vector<std::uint8_t> Stored(const tk::Streamable& object) {
  tk::ObjectStream out;
  tk::WriteObject(out, &object);
  return out.Bytes();
}

// Takes ownership of the plot and passes it to the window, which the application owns in turn. The
// plain pointers kept from before the moves stay usable until app is destroyed on return.
void DrawInAWindow(std::unique_ptr<p::PlotView> plot) {
  auto app = std::make_unique<tk::Application>();
  auto window = std::make_unique<tk::DocumentWindow>(
      0, 0, 639, 479, 11000, 0, tk::window_flag::kClose | tk::window_flag::kTitleBar, "Graph", 0,
      0);
  tk::DocumentWindow* shown = window.get();
  plot->Fixed = false;
  p::PlotView* view = plot.get();
  app->InsertWindow(std::move(window));
  shown->Insert(std::move(plot));
  app->RedrawAll();
  shown->UseClient();
  for (const auto& text : view->Curves().FunctionTexts()) {
    // Takes selectors 1 and 4 only, since the next step, 7, ends the loop.
    for (int selector = 1; selector <= 6; selector += 3) view->DrawFunction(text, selector);
  }
  view->DrawPoints();
  if (view->Work() > p::PlotView::kWorkBudget) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = Started();
  if (!started) std::abort();
  // State left by an earlier input would make a finding depend on the inputs before it.
  vdx::formula::ResetFormulaState();
  p::ResetPlotState();
  p::ResetCurveChoice();
  const auto running = std::make_unique<tk::Application>();
  tk::ObjectStream in(std::vector<std::uint8_t>(data, data + size));
  auto object = tk::ReadObject(in);
  if (!object) {
    if (tk::Windowing().App != running.get() || tk::Windowing().Clip != running->Clip.get())
      std::abort();
    return 0;
  }
  tk::ObjectStream again(Stored(*object));
  if (!tk::ReadObject(again)) std::abort();
  // A successful read may have changed these pointers, so they are set back to the living
  // application before anything is drawn.
  tk::Windowing().App = running.get();
  tk::Windowing().Clip = running->Clip.get();
  if (auto* plot = dynamic_cast<p::PlotView*>(object.get())) {
    // Released only once the cast has succeeded, so the view has a single owner.
    object.release();
    DrawInAWindow(std::unique_ptr<p::PlotView>(plot));
  }
  return 0;
}
