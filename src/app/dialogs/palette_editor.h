#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/program_dialog.h"

namespace vdx::app {

// "Farben ändern": the colour of each interface element, the RGB dialog and palette.dat.
// Invariant: the panel shows the colour number the bar or the chosen element gave last; the
// scheme changes only on "Übernehmen" with an element chosen.
class PaletteEditor : public ProgramDialog {
 public:
  PaletteEditor();
  // names: the colour scheme's element names in table order.
  virtual void BuildContents(const std::vector<std::string>& names);
  void CommandHook() override;

 private:
  void ChooseElement();
  void ShowBarColour();
  void TakeColour();
  void RunColourDialog();
  void LoadPalette();
  int ChosenEntry() const;
  std::uint8_t PanelColour() const;
  void SetPanelColour(std::uint8_t colour);
};

std::unique_ptr<toolkit::Window> MakePaletteEditor();

}  // namespace vdx::app
