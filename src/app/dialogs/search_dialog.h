#pragma once

#include <memory>

#include "app/dialogs/program_dialog.h"

namespace vdx::app {

// "Stichwort suchen": leaves the keyword in ChosenText, empty when cancelled. Invariant: the
// keyword line keeps its text between runs.
class SearchDialog : public ProgramDialog {
 public:
  SearchDialog();
  virtual void BuildContents();
  void CommandHook() override;
};

std::unique_ptr<toolkit::Window> MakeSearchDialog();

}  // namespace vdx::app
