/*
 * Builds the notebook with its five tabbed pages, puts the plot view on the graph page and hands
 * the notebook to a document window inside the application. InsertPlotView and InsertMainWindow
 * give ownership away and return plain references to what they inserted. MakeNotebook comes first,
 * since both need its notebook.
 */
#include "app/main_window.h"

#include <string_view>
#include <utility>

#include "app/page_controls.h"
#include "platform/keys.h"

namespace vdx::app {

namespace tk = toolkit;

std::unique_ptr<tk::Notebook> MakeNotebook() {
  auto notebook = std::make_unique<tk::Notebook>(5, 10, 625, 450, 0, kNotebookCommand);
  struct Tab {
    std::string_view title;
    char hotLetter;
    std::uint16_t page;
  };
  constexpr Tab kTabs[] = {{"{E}ingabe", 'E', page::kInput},
                           {"{A}nalyse", 'A', page::kAnalysis},
                           {"{G}raph", 'G', page::kGraph},
                           {"{O}ptionen", 'O', page::kOptions},
                           {"{H}ilfe", 'H', page::kHelp}};
  for (const Tab& tab : kTabs) {
    notebook->AddPage(tab.title, platform::LetterScanCode(tab.hotLetter), tab.page);
  }
  return notebook;
}

plot::PlotView& InsertPlotView(tk::Notebook& notebook) {
  auto view = std::make_unique<plot::PlotView>(10, 10, 600, 400, plot::PlotView::kCommand, -10.0,
                                               -10.0, 10.0, 10.0);
  // The reference is taken before the move, since view is null afterwards; it is good only as long
  // as the page keeps the view.
  plot::PlotView& plot = *view;
  notebook.InsertIntoPage(std::move(view), page::kGraph);
  return plot;
}

bool PutInPlace(plot::PlotView& current, std::unique_ptr<plot::PlotView> loaded) {
  // Owner is read while current still stands on its page; a null owner or a null loaded view ends
  // the call before anything has moved.
  tk::Group* page = current.Owner;
  if (!page || !loaded) return false;
  plot::PlotView& placed = *loaded;
  // What comes back is the old view, or the loaded one when current was no child.
  if (page->ReplaceChild(&current, std::move(loaded)).get() == &placed) return false;
  placed.ComputeScale();
  return true;
}

tk::DocumentWindow& InsertMainWindow(tk::Application& app, std::unique_ptr<tk::Notebook> notebook) {
  auto owned = std::make_unique<tk::DocumentWindow>(
      0, 0, 639, 479, kMainWindowNumber, 0, tk::window_flag::kClose | tk::window_flag::kTitleBar,
      kMainTitle, 0, 0);
  tk::DocumentWindow& window = *owned;
  app.InsertWindow(std::move(owned));
  window.Insert(std::move(notebook));
  return window;
}

}  // namespace vdx::app
