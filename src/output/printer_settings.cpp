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

void ResetPrinterSettings() {
  Printer() = PrinterSettings{};
  PrinterPort() = "LPT1";
}

}  // namespace vdx::output
