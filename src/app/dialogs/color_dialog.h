#pragma once

#include <cstdint>

#include "app/dialogs/program_dialog.h"

namespace vdx::app {

// "RGB-Palette": the red, green and blue of one screen colour, changed on the screen at once.
// Invariant: the component bars and value lines show RgbTable's entry of the bar's colour.
class ColorDialog : public ProgramDialog {
 public:
  ColorDialog();
  virtual void BuildContents();
  void CommandHook() override;

 private:
  void ShowColour();
  void ChangeComponent(std::uint16_t command);
  void RestoreDefaults();
  int BarValue(std::uint16_t command) const;
  void ShowComponent(std::uint16_t command, int value);
};

}  // namespace vdx::app
