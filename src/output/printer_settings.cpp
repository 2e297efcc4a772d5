/*
 * Holds the dialog's choices in one static object and the port name in the toolkit's windowing
 * state, so a reset must write both.
 */
#include "output/printer_settings.h"

#include "toolkit/toolkit_state.h"

namespace vdx::output {

PrinterSettings& Printer() {
  static PrinterSettings settings;
  return settings;
}

std::string& PrinterPort() {
  return toolkit::Windowing().PrinterPort;
}

bool StretchAllowed(formula::Real6 factor) {
  return factor > formula::Real6(0) && factor <= formula::Real6(10);
}

void ResetPrinterSettings() {
  Printer() = PrinterSettings{};
  PrinterPort() = "LPT1";
}

}  // namespace vdx::output
