/*
 * Fills the help page with a text viewer and its buttons, and runs the search and print commands
 * on that viewer. Both commands open a modal dialog first and learn its outcome from the shared
 * toolkit event, so they clear the field concerned before the dialog runs. The last keyword and
 * hit are kept in the program globals, which lets a repeated search go on from where the previous
 * one ended.
 */
#include "app/help_page.h"

#include <filesystem>

#include "app/dialogs/messages.h"
#include "app/dialogs/printer_dialog.h"
#include "app/dialogs/program_dialog.h"
#include "app/dialogs/search_dialog.h"
#include "app/main_application.h"
#include "app/page_controls.h"
#include "toolkit/editor.h"
#include "toolkit/scroll.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {

tk::Editor* Viewer(tk::Notebook& notebook) {
  return FindOnPage<tk::Editor>(notebook, page::kHelp, help::kViewer);
}

// A help file in the working directory wins over the configured folder. The error_code overload
// makes a failed lookup count as "not there" instead of throwing.
std::string HelpFile() {
  if (std::error_code error; std::filesystem::is_regular_file(kHelpFileName, error))
    return kHelpFileName;
  const std::string& folder = Globals().HelpFolder;
  // Plain concatenation, so the folder has to end in "/".
  return folder.empty() ? std::string(kHelpFileName) : folder + kHelpFileName;
}

}  // namespace

void BuildHelpPage(tk::Notebook& notebook) {
  const auto add = [&](std::unique_ptr<tk::View> view) {
    notebook.InsertIntoPage(std::move(view), page::kHelp);
  };
  add(std::make_unique<tk::Editor>(10, 10, 510, 404, 0, help::kViewer, help::kRows, help::kColumns,
                                   tk::bars::kVertical | tk::bars::kHorizontal, 0));
  add(PushButton(520, 10, 605, 25, 'S', help::kSearch, "{S}uchen"));
  add(PushButton(520, 30, 605, 45, 'D', help::kPrint, "{D}rucken"));
  add(PushButton(520, 50, 605, 65, 'L', help::kLoad, "{L}aden"));
}

void SetHelpFieldKinds(tk::Application& app, tk::Notebook& notebook) {
  tk::NotebookPage* helpPage = notebook.FindPage(page::kHelp);
  tk::Editor* viewer = Viewer(notebook);
  if (!helpPage || !viewer) return;
  app.SetKindRange(*helpPage, help::kViewer, help::kViewer, tk::kStatic);
  // ToggleEditable only flips the state, hence the test: calling it on a viewer that is already
  // read-only would make it editable.
  if (viewer->Editable) viewer->ToggleEditable();
  viewer->LoadFile(HelpFile());
}

// Positions count characters through rows of kColumns each, so a new keyword starts at the first
// visible row: row 3 gives 3 * kColumns. The same keyword starts kColumns + 1 past the last hit.
std::int32_t SearchStart(const std::string& keyword, std::int32_t firstVisibleRow) {
  if (keyword == Globals().LastKeyword) return Globals().LastHit + help::kColumns + 1;
  return help::kColumns * firstVisibleRow;
}

// A scrolled viewer prints what it shows: row 40 with 25 visible rows gives {40, 65}. At the top
// the range covers the whole text, {0, kRows}.
std::pair<int, int> RowsToPrint(std::int32_t firstVisibleRow, int visibleRows) {
  if (firstVisibleRow != 0) return {firstVisibleRow, firstVisibleRow + visibleRows};
  return {0, help::kRows};
}

void OnHelpSearch(MainApplication& app) {
  auto& event = tk::Event();
  // A dialog closed by its frame leaves no keyword.
  event.ChosenText.clear();
  RunModal(app.SearchDialog());
  tk::Editor* viewer = Viewer(app.Notebook());
  const std::string keyword = event.ChosenText;
  event.ChosenText.clear();
  if (keyword.empty() || !viewer) return;
  const std::int32_t start = SearchStart(keyword, viewer->VOffset);
  // Stored after SearchStart has compared it with the previous keyword; stored earlier, every
  // search would look like a repeat.
  Globals().LastKeyword = keyword;
  event.DrawNow = true;
  Globals().LastHit = viewer->Find(keyword, start);
}

void OnHelpPrint(MainApplication& app) {
  // Zero stands for "not confirmed", so a value left by an earlier command must not survive into
  // the test below.
  tk::Event().CommandInfo = 0;
  RunModal(app.PrinterDialog());
  tk::Editor* viewer = Viewer(app.Notebook());
  if (tk::Event().CommandInfo == 0 || !viewer) return;
  const auto [first, last] = RowsToPrint(viewer->VOffset, viewer->Rows);
  if (viewer->PrintRows(first, last) != 0) ShowPrinterUnavailable();
}

}  // namespace vdx::app
