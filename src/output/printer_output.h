#pragma once

#include <cstdint>
#include <optional>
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
  // The job prints in the language given, else in that of the printer dialog's type.
  bool Open(std::string_view printerString, const toolkit::PrinterCodes* codes,
            std::optional<platform::PrinterLanguage> language = std::nullopt) {
    if (!job_.Open(PrinterPort(), language.value_or(platform::CurrentPrinterLanguage())))
      return false;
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
