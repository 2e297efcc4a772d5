#pragma once

#include <cstdint>
#include <span>
#include <sstream>
#include <string_view>

#include "output/printer_settings.h"
#include "platform/printer.h"
#include "toolkit/application.h"

namespace vdx::output {

// One job on the printer port of the settings, begun with the printer codes the printer
// string names. Invariant: Write only sends while the job is open.
class PrinterOutput {
 public:
  bool Open(std::string_view printerString, const toolkit::PrinterCodes* codes) {
    if (!job_.Open(PrinterPort())) return false;
    if (!printerString.empty() && codes != nullptr) {
      std::ostringstream emitted;
      codes->Emit(printerString, emitted);
      Write(emitted.str());
    }
    return true;
  }
  // Later bytes still go out after a failed write; the job reports the loss at its end.
  void Write(std::string_view bytes) { job_.Write(bytes); }
  void Write(std::span<const std::uint8_t> bytes) { job_.Write(bytes); }
  // False when anything of the job was lost.
  bool Close() { return job_.Close(); }

 private:
  platform::PrinterJob job_;
};

}  // namespace vdx::output
