/*
 * Asks for a keyword and hands it back through the shared tk::Event().ChosenText, which the caller
 * reads after the modal run. OK on an empty line leaves the same empty text as cancel.
 */
#include "app/dialogs/search_dialog.h"

#include "app/dialogs/dialog_parts.h"
#include "app/page_controls.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;
using namespace dialog_parts;

SearchDialog::SearchDialog()
    : ProgramDialog(150, 185, 490, 295, kAllFlags, kAllFlags, "Stichwort suchen") {
  BuildContents();
}

void SearchDialog::BuildContents() {
  CommandNo = dialog_number::kSearch;
  ClearDrawNow();
  Insert(TextLabel(20, 20, "Suche nach:"));
  Insert(InputLine(20, 31, 300, kNameLine, kLongLine));
  Insert(PushButton(20, 65, 155, 80, 'O', tk::command::kOk, "{O}K"));
  Insert(PushButton(165, 65, 300, 80, 'A', tk::command::kCancel, "{A}bbrechen"));
}

void SearchDialog::CommandHook() {
  auto& event = tk::Event();
  if (event.Command == tk::command::kOk) {
    event.ChosenText = TextOf(*this, kNameLine);
    Close();
  } else if (event.Command == tk::command::kCancel) {
    // Clears what an earlier dialog or list may have left, which would otherwise pass for a
    // keyword.
    event.ChosenText.clear();
    Close();
  }
}

std::unique_ptr<tk::Window> MakeSearchDialog() {
  return std::make_unique<SearchDialog>();
}

}  // namespace vdx::app
