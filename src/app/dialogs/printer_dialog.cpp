/*
 * Asks for the printer settings and stores them in output::Printer() and output::PrinterPort(). OK
 * parses the input lines, closes the dialog, then leaves the printer type in the event's
 * CommandInfo and passes the matching language to the platform; cancel leaves 0. A port button
 * writes the port at once, so cancelling does not take it back.
 */
#include "app/dialogs/printer_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/dialogs/dialog_parts.h"
#include "app/page_controls.h"
#include "formula/state.h"
#include "formula/text.h"
#include "output/file_names.h"
#include "output/hardcopy.h"
#include "output/printer_settings.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "toolkit/controls.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;
using namespace dialog_parts;

namespace {
namespace printer {
constexpr std::uint16_t kType = 1;
// The three type buttons have the consecutive commands 4, 5 and 6, in the order of kLanguages;
// CommandHook computes the type from that distance.
constexpr std::uint16_t kLaser = 4;
constexpr std::uint16_t kPort = 7;
constexpr std::uint16_t kLpt1 = 8;
constexpr std::uint16_t kLpt2 = 9;
constexpr std::uint16_t kStretchX = 10;
constexpr std::uint16_t kStretchY = 11;
constexpr std::uint16_t kResolution = 12;
}  // namespace printer

// The buttons are made from the last to the first, each taking the chain so far as its successor.
// The hot keys count on from Alt+1, so + 8 is Alt+9 and + 3 is Alt+4.
std::unique_ptr<tk::RadioGroup> TypeChoice() {
  auto radios = tk::NewRadio(150, 43, platform::key::kAlt1 + 8, 6, 1, "{9} Nadeln", nullptr);
  radios = tk::NewRadio(150, 28, platform::key::kAlt1 + 3, 5, 1, "2{4} Nadeln", std::move(radios));
  radios = tk::NewRadio(150, 13, platform::LetterScanCode('S'), printer::kLaser, 1,
                        "La{s}er/Tintenstrahl", std::move(radios));
  return std::make_unique<tk::RadioGroup>(printer::kType, std::move(radios));
}

std::unique_ptr<tk::RadioGroup> PortChoice() {
  auto radios =
      tk::NewRadio(150, 105, platform::key::kAlt1 + 1, printer::kLpt2, 1, " LPT{2}", nullptr);
  radios =
      tk::NewRadio(150, 90, platform::key::kAlt1, printer::kLpt1, 1, " LPT{1}", std::move(radios));
  return std::make_unique<tk::RadioGroup>(printer::kPort, std::move(radios));
}

// The command of the group's chosen button, or the fallback when the record holds no command
// number.
std::uint16_t GroupChoice(tk::Group& group, std::uint16_t command, std::uint16_t otherwise) {
  tk::DataRecord record;
  group.GetDataOf(command, record);
  const auto* chosen = std::get_if<std::uint16_t>(&record);
  return chosen ? *chosen : otherwise;
}

// What a line holds as a number: a plain decimal; otherwise the value stays as it was. A
// factor the hardcopy cannot lay out (not above 0 or above 10) is an input error.
void ReadStretch(const std::string& text, formula::Real6& stretch) {
  // An empty line keeps the old factor, as does text that strtod does not read to its end: "1,5"
  // stops at the comma. The finite test turns away "inf" and "nan", which strtod accepts.
  if (text.empty()) return;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return;
  if (output::StretchAllowed(value)) {
    stretch = value;
  } else {
    // The old factor stays in force here too; only the flag tells of the refused value.
    formula::MathError = true;
  }
}

// The integer a line holds, wrapped to 16 bits as the old field took it; 0 for no number.
std::uint16_t ReadTyped(const std::string& text) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (end != text.c_str() + text.size()) return 0;
  // 70000 becomes 70000 - 65536 = 4464, which ResolutionFor turns into 300; -1 becomes 65535 and
  // also gives 300.
  return static_cast<std::uint16_t>(static_cast<unsigned long long>(value) & 0xFFFFu);
}
}  // namespace

// Goes up to the next step, with 300 as the ceiling: 76 gives 100, 101 gives 150, 600 gives 300.
// The 0 that ReadTyped returns for text that is no number gives 75.
std::uint16_t ResolutionFor(std::uint16_t typed) {
  if (typed <= 75) return 75;
  if (typed <= 100) return 100;
  if (typed <= 150) return 150;
  return 300;
}

PrinterDialog::PrinterDialog()
    : ProgramDialog(150, 100, 490, 360, kAllFlags, kAllFlags, "Drucken") {
  // A virtual call from a constructor reaches this class's own version, so an override in a
  // derived class would not run here.
  BuildContents();
}

void PrinterDialog::BuildContents() {
  CommandNo = dialog_number::kPrinter;
  ClearDrawNow();
  Insert(TextLabel(15, 13, "Druckertyp :"));
  Insert(TypeChoice());
  Insert(TextLabel(15, 90, "Druckerport"));
  Insert(PortChoice());
  Insert(TextLabel(15, 134, "Dehnungx="));
  Insert(TextLabel(170, 134, "Dehnungy="));
  Insert(TextLabel(15, 174, "Auflösung in dpi:"));
  Insert(InputLine(100, 130, 140, printer::kStretchX, 5));
  Insert(InputLine(260, 130, 300, printer::kStretchY, 5));
  Insert(InputLine(150, 170, 200, printer::kResolution, 5));
  // The start values are set by command number, so the lines have to be inserted first.
  SetDataOf(printer::kStretchX, std::string("0.9"));
  SetDataOf(printer::kStretchY, std::string("0.9"));
  SetDataOf(printer::kResolution, std::string("75"));
  Insert(PushButton(20, 200, 155, 215, 'O', tk::command::kOk, "{O}K"));
  Insert(PushButton(165, 200, 300, 215, 'A', tk::command::kCancel, "{A}bbrechen"));
}

std::string PrinterDialog::LineText(std::uint16_t command) {
  // Both parsers accept a number only if it reaches the end of the text, so a trailing blank would
  // make them refuse it.
  return output::WithoutBlanks(TextOf(*this, command));
}

void PrinterDialog::CommandHook() {
  auto& event = tk::Event();
  if (event.Command == tk::command::kOk) {
    TakeSettings();
    Close();
    // Written after Close, so that nothing done while closing can replace the result. For 24
    // needles the command is 5, and with the laser type being 1 this gives 5 - 4 + 1 = 2.
    event.CommandInfo =
        static_cast<std::uint16_t>(GroupChoice(*this, printer::kType, printer::kLaser) -
                                   printer::kLaser + output::kLaserPrinter);
    constexpr platform::PrinterLanguage kLanguages[] = {platform::PrinterLanguage::kPcl,
                                                        platform::PrinterLanguage::kEscP24,
                                                        platform::PrinterLanguage::kEscP9};
    // Type 2 picks index 1, kEscP24; the clamp keeps the index within the three languages.
    platform::SetPrinterLanguage(kLanguages[std::clamp(event.CommandInfo - 1, 0, 2)]);
  } else if (event.Command == tk::command::kCancel) {
    Close();
    event.CommandInfo = 0;
  } else if (event.Command == printer::kPort) {
    ChoosePort();
  }
}

void PrinterDialog::TakeSettings() {
  output::PrinterSettings& settings = output::Printer();
  ReadStretch(LineText(printer::kStretchX), settings.StretchX);
  ReadStretch(LineText(printer::kStretchY), settings.StretchY);
  // Unlike the stretch factors, the resolution is overwritten on each OK, even when the line holds
  // no number.
  settings.Resolution = ResolutionFor(ReadTyped(LineText(printer::kResolution)));
}

void PrinterDialog::ChoosePort() {
  output::PrinterPort() =
      GroupChoice(*this, printer::kPort, printer::kLpt1) == printer::kLpt1 ? "LPT1" : "LPT2";
}

std::unique_ptr<tk::Window> MakePrinterDialog() {
  return std::make_unique<PrinterDialog>();
}

}  // namespace vdx::app
