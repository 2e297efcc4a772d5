#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "plot/plot_view.h"
#include "toolkit/application.h"
#include "toolkit/notebook.h"
#include "toolkit/window.h"

// The program's main window: the notebook of the five pages in the full-screen window
// "VORLANDIX VERSION V2.0". The program and the batch tool build it alike, so that the batch
// tool's pictures are the window's.
namespace vdx::app {

inline constexpr std::uint16_t kMainWindowNumber = 11000;
inline constexpr std::uint16_t kNotebookCommand = 1;
inline constexpr std::string_view kMainTitle = "VORLANDIX VERSION V2.0";

// The notebook with the tabs of the five pages, the pages empty.
std::unique_ptr<toolkit::Notebook> MakeNotebook();

// The graph page's plot view at its place, inserted into the page.
plot::PlotView& InsertPlotView(toolkit::Notebook& notebook);

// A loaded plot view takes the place of the current one among its page's views, its bounds
// and its Fixed state (the stored ones are those of wherever it stood when saved), and its
// scale from them. False, and nothing changed, when the current view is on no page.
bool PutInPlace(plot::PlotView& current, std::unique_ptr<plot::PlotView> loaded);

// The main window inserted into the application, with the notebook in it; drawn only when
// Event().DrawNow is set.
toolkit::DocumentWindow& InsertMainWindow(toolkit::Application& app,
                                          std::unique_ptr<toolkit::Notebook> notebook);

}  // namespace vdx::app
