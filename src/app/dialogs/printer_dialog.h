#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/dialogs/program_dialog.h"

namespace vdx::app {

// "Drucken": printer type, port, stretch factors and resolution. Leaves the type (1 laser or
// inkjet, 2 24 needles, 3 9 needles) in CommandInfo, 0 when cancelled. Invariant: the
// settings change only on "{O}K", the port as soon as its button is pressed.
class PrinterDialog : public ProgramDialog {
 public:
  PrinterDialog();
  virtual void BuildContents();
  void CommandHook() override;

 private:
  void TakeSettings();
  void ChoosePort();
  std::string LineText(std::uint16_t command);
};

// The laser resolution a typed number stands for: 75, 100, 150 or 300 dpi.
std::uint16_t ResolutionFor(std::uint16_t typed);

std::unique_ptr<toolkit::Window> MakePrinterDialog();

}  // namespace vdx::app
