/*
 * Carries out the printing, picture and help text commands, and keeps the printer codes. Each
 * handler asks for a printer type or a file name first and ends quietly on a cancel, then reads
 * its inputs from the page controls and passes them to the output code. Failures of the printer or
 * the picture file come back as results and end in a message box, while bad input is signalled
 * through the shared MathError flag. The printer string and app.Codes are used by both the header
 * and the section jobs.
 */
#include "app/output_commands.h"

#include <array>

#include "app/analysis_page.h"
#include "app/dialogs/file_dialog.h"
#include "app/dialogs/messages.h"
#include "app/dialogs/printer_dialog.h"
#include "app/dialogs/program_dialog.h"
#include "app/file_commands.h"
#include "app/help_page.h"
#include "app/main_application.h"
#include "app/options_page.h"
#include "app/page_controls.h"
#include "formula/state.h"
#include "formula/text.h"
#include "output/file_names.h"
#include "output/hardcopy.h"
#include "output/pcx.h"
#include "output/printer_output.h"
#include "output/printer_settings.h"
#include "output/report_header.h"
#include "output/write_analysis.h"
#include "platform/directory.h"
#include "platform/graphics_device.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "plot/analysis.h"
#include "plot/input_conversion.h"
#include "plot/plot_view.h"
#include "plot/report.h"
#include "toolkit/editor.h"
#include "toolkit/list_box.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {

// The printer dialog run; the printer type chosen, 0 when cancelled.
int AskPrinterType(MainApplication& app) {
  // Cleared beforehand, since a dialog closed without setting CommandInfo would otherwise leave an
  // older value to be taken for a printer type.
  tk::Event().CommandInfo = 0;
  RunModal(app.PrinterDialog());
  return tk::Event().CommandInfo;
}

std::string OptionsText(MainApplication& app, std::uint16_t command) {
  return FieldText(app.Notebook(), page::kOptions, command);
}

// Changes only the ASCII letters a to z; an umlaut keeps its bytes, whatever the locale.
std::string UpperCased(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The graph page in front and the plot view's rectangle on the screen: pictures and
// hardcopies take the whole graph and nothing of the page around it.
plot::ScreenRect GraphOnScreen(MainApplication& app) {
  // The callers take the pixels from the screen afterwards, so the page has to be shown before the
  // rectangle is used. When no document window has the main window's number, only UseClient is
  // left out.
  app.Notebook().ShowPage(page::kGraph);
  if (auto* window = dynamic_cast<tk::DocumentWindow*>(app.WindowByNumber(kMainWindowNumber)))
    window->UseClient();
  return app.Plot().BoundsOnScreen();
}

// The texts of f(x), f'(x) and f''(x) on the analysis page.
output::CurveTexts AnalysedCurves(MainApplication& app) {
  output::CurveTexts texts;
  for (std::size_t n = 0; n < texts.size(); ++n) {
    // The three fields need consecutive commands in the order f(x), f'(x), f''(x); the index in
    // texts follows from it.
    const auto field = static_cast<std::uint16_t>(analysis::kFunction + n);
    texts[n] = formula::Text255(FieldText(app.Notebook(), page::kAnalysis, field));
  }
  return texts;
}

// False when the port could not be opened or the job lost bytes.
bool PrintHeader(MainApplication& app, const std::vector<formula::Text255>& lines) {
  output::PrinterOutput printer;
  if (!printer.Open(UpperCased(OptionsText(app, options::kPrinterString)), app.Codes.get()))
    return false;
  printer.Write(plot::PrinterText(lines));
  // Closed explicitly, because the result of Close is what reports a job that opened well but
  // failed later.
  return printer.Close();
}

// The checked sections, one job each; false, after the first, when a job failed: the
// printer is not ready for the rest either.
bool PrintSections(MainApplication& app, plot::AnalysisRequest request,
                   const formula::Text255& heading) {
  const std::string printerString = UpperCased(OptionsText(app, options::kPrinterString));
  bool ready = true;
  // The loop ends through its condition and not through a return, so that HideWaitBox is reached
  // after a failure too.
  app.ShowWaitBox();
  for (std::uint16_t n = 0; n < options::kSectionCount && ready; ++n) {
    const auto box = static_cast<std::uint16_t>(options::kFirstSection + n);
    if (!BoxChecked(app.Notebook(), page::kOptions, box)) continue;
    // Box 208 is n = 2 and gives kZeros + 2, so the boxes and the analysis kinds must keep the
    // same order. The request is this function's own copy, and the caller's Kind stays as it was.
    request.Kind = static_cast<plot::AnalysisKind>(analysis::kZeros + n);
    // Only PrinterFailed stops the loop; after any other result the next checked section is still
    // printed.
    ready = output::WriteAnalysisToPrinter(app.Plot().Curves(), request, heading, printerString,
                                           app.Codes.get()) != output::SectionPrint::PrinterFailed;
  }
  app.HideWaitBox();
  return ready;
}

output::HardcopyResult PrintGraph(int type, const plot::ScreenRect& r,
                                  const std::string& printerString) {
  const output::PrinterSettings& s = output::Printer();
  return output::HardcopyOfType(type, s.Resolution, s.StretchX, s.StretchY, r.x1, r.y1, r.x2, r.y2,
                                printerString);
}

}  // namespace

void OnLoadHelpText(MainApplication& app) {
  const std::string name = AskFileName("Text laden", "*.txt", FileMode::kLoad);
  // A name of nothing but blanks is treated like a cancel.
  if (!output::WithoutBlanks(name).empty()) {
    tk::Event().DrawNow = true;
    if (auto* viewer = FindOnPage<tk::Editor>(app.Notebook(), page::kHelp, help::kViewer))
      viewer->LoadFile(name);
  }
  // Done after a cancel as well, but not before LoadFile: a name without a path is resolved
  // against the directory current at that moment.
  platform::ChangeDirectory(Globals().StartDirectory);
}

void OnPrinterCodeChosen(MainApplication& app) {
  auto* list = FindOnPage<tk::ListBox>(app.Notebook(), page::kOptions, options::kCodeList);
  if (!list) return;
  const std::string& name = tk::Event().ChosenText;
  if (name.empty()) return;
  SetFieldText(app.Notebook(), page::kOptions, options::kCodeName, name);
  // Without a code table the field is emptied, so that it does not go on showing the code of a
  // name chosen earlier.
  SetFieldText(app.Notebook(), page::kOptions, options::kCode,
               app.Codes ? app.Codes->Lookup(name) : std::string());
}

void OnIntegrateOption(MainApplication& app) {
  // The name is the key of the table and is upper-cased, so "fett" and "FETT" are one entry; the
  // code is kept as typed.
  const std::string name = UpperCased(OptionsText(app, options::kCodeName));
  const std::string code = OptionsText(app, options::kCode);
  if (name.empty() || code.empty()) return;
  if (!app.Codes) app.Codes = std::make_unique<tk::PrinterCodes>();
  // An empty result stands for an unknown name. That works for entries made here because empty
  // codes were turned away above.
  if (!app.Codes->Lookup(name).empty()) {
    app.Codes->Change(name, code);
  } else if (!app.Codes->Add(name, code)) {
    formula::MathError = true;  // a file of more codes could not be read again
    return;
  }
  auto* list = FindOnPage<tk::ListBox>(app.Notebook(), page::kOptions, options::kCodeList);
  if (list) AddUnlisted(*list, name);
}

void OnPrintReport(MainApplication& app) {
  if (AskPrinterType(app) == 0) return;
  // Reading the page may set MathError; the test comes before the document is opened, so bad input
  // starts no print job.
  plot::AnalysisRequest request = ReadAnalysisPage(app.Notebook());
  if (formula::MathError) return;
  const output::CurveTexts texts = AnalysedCurves(app);
  // Selection counts from 1: a value of 2 picks texts[1], the text of f'(x).
  const formula::Text255& heading = texts[static_cast<std::size_t>(request.Selection - 1)];
  // The header job and the sections' jobs come out of the printer as one printout.
  platform::PrinterDocument document(output::PrinterPort());
  // When the header fails, && skips the sections altogether.
  const bool printed = PrintHeader(app, output::ReportHeaderLines(texts, request.Selection,
                                                                  request.From, request.To)) &&
                       PrintSections(app, request, heading);
  // End is called and its result kept before the test, so the document is ended even when printing
  // failed, and the two failures together show one message.
  const bool delivered = document.End();
  if (!printed || !delivered) ShowPrinterUnavailable();
}

void OnPrintGraph(MainApplication& app) {
  app.ReleasePressed();
  const int type = AskPrinterType(app);
  // A refused stretch factor prints nothing; the frame shows the input error box.
  if (type == 0 || formula::MathError) return;
  // The pointer would otherwise be part of the picture taken from the screen. No return may come
  // between here and MouseShow, or the pointer stays hidden.
  platform::MouseHide();
  const std::string printerString = UpperCased(OptionsText(app, options::kPrinterString));
  const output::HardcopyResult result = PrintGraph(type, GraphOnScreen(app), printerString);
  platform::MouseShow();
  platform::MouseSelectStatus();
  if (result == output::HardcopyResult::PortUnavailable ||
      result == output::HardcopyResult::OutputFailed)
    ShowPrinterUnavailable();
}

void OnSaveGraphPicture(MainApplication& app) {
  app.Notebook().ShowPage(page::kGraph);
  const std::string name = AskFileName("Bild speichern", "*.pcx", FileMode::kSave);
  if (!output::WithoutBlanks(name).empty()) {
    const std::string completed = output::CompleteFileName(name, ".PCX");
    // The rectangle is taken once the file dialog is closed; GraphOnScreen also brings the graph
    // page to the front again.
    const plot::ScreenRect r = GraphOnScreen(app);
    platform::MouseHide();
    const bool written = output::WritePcx(completed, r.x1, r.y1, r.x2, r.y2);
    platform::MouseShow();
    platform::MouseSelectStatus();
    // The completed name is reported, as that is the file the write was tried on.
    if (!written) ShowFileError(kNotSaved, completed);
  }
  platform::ChangeDirectory(Globals().StartDirectory);
}

}  // namespace vdx::app
