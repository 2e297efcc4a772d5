/*
 * Holds the application object, the frame around every command, and the start-up and shutdown
 * sequences. StartProgram opens the device, builds the dialogs and pages and hands them to the
 * application, which owns the dialogs but merely points at the notebook and the plot. Each command
 * then passes through HandleCommand, which finds the handler, runs it and afterwards reports an
 * exhausted work budget or an input error. Handlers therefore signal trouble through shared flags
 * instead of opening those boxes themselves.
 */
#include "app/main_application.h"

#include "app/analysis_page.h"
#include "app/command_table.h"
#include "app/dialogs/file_dialog.h"
#include "app/dialogs/function_dialog.h"
#include "app/dialogs/messages.h"
#include "app/dialogs/palette_editor.h"
#include "app/dialogs/printer_dialog.h"
#include "app/dialogs/search_dialog.h"
#include "app/file_commands.h"
#include "app/graph_page.h"
#include "app/help_page.h"
#include "app/input_page.h"
#include "app/intro.h"
#include "app/options_page.h"
#include "formula/state.h"
#include "platform/codepage.h"
#include "platform/directory.h"
#include "platform/graphics_device.h"
#include "platform/keys.h"
#include "platform/services.h"
#include "plot/curve_choice.h"
#include "plot/plot_view.h"
#include "toolkit/file_list.h"
#include "toolkit/icons.h"
#include "toolkit/stream.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace {

ProgramGlobals globals;
// Set by the default constructor and not by the stream constructor, so an application loaded from
// a stream does not become the running one.
MainApplication* running = nullptr;

}  // namespace

ProgramGlobals& Globals() {
  return globals;
}

void ResetProgramGlobals() {
  globals = ProgramGlobals{};
  plot::ResetCurveChoice();
}

// Defaulted here because the header merely declares FunctionDialog, and destroying or replacing a
// unique_ptr needs the complete type.
Dialogs::Dialogs() = default;
Dialogs::~Dialogs() = default;
Dialogs::Dialogs(Dialogs&&) noexcept = default;
Dialogs& Dialogs::operator=(Dialogs&&) noexcept = default;

MainApplication::MainApplication() {
  running = this;
}

MainApplication::MainApplication(toolkit::ObjectStream& stream) : toolkit::Application(stream) {}

MainApplication::~MainApplication() {
  DisposeDialogs();
  // The test keeps the end of one application from clearing the pointer to another that registered
  // later.
  if (running == this) running = nullptr;
}

MainApplication* TheApplication() {
  return running;
}

namespace {

// The budget's message in the box's width: two lines.
void ShowWorkExhausted() {
  std::string text(plot::kWorkExhaustedText);
  const std::size_t cut = text.find(" Rechenarbeit");
  // Turns the blank before the word into the line break, so the length stays the same; text
  // without that word is shown unbroken.
  if (cut != std::string::npos) text[cut] = '\n';
  ShowMessage(text);
}

}  // namespace

void MainApplication::HandleCommand() {
  auto& event = toolkit::Event();
  // Decided before the case runs: showing a page puts its tab's command into Event.
  const CommandHandler handler = FindHandler(event.Command);
  event.DrawNow = true;
  // A picture stopped by the drawing's work budget, also one the page change just drew.
  bool stopped = Plot().WorkExhausted();
  // The earlier result is saved in stopped before this reset, so the handler starts with a fresh
  // budget and a picture cut short before the command is still reported.
  Plot().ResetWork();
  if (handler) handler(*this);
  stopped = stopped || Plot().WorkExhausted();
  if (stopped) {
    ShowWorkExhausted();
    Plot().ResetWork();
  }
  if (formula::MathError) ShowInputError();
  event.DrawNow = false;
  // Cleared after the box was shown; left set, it would report the same error again at the next
  // command.
  formula::MathError = false;
  // Comes last because the handlers still read Event().Command, which the toolkit's own handling
  // consumes.
  toolkit::Application::HandleCommand();
}

void MainApplication::SaveData(const std::string& name) {
  SaveDataFile(*this, name);
}
void MainApplication::LoadData(const std::string& name) {
  LoadDataFile(*this, name);
}
void MainApplication::SavePrinterData(const std::string& name) {
  SavePrinterDataFile(*this, name);
}
void MainApplication::LoadPrinterData(const std::string& name) {
  LoadPrinterDataFile(*this, name);
}
void MainApplication::SaveFunctions(const std::string& name) {
  SaveFunctionsFile(*this, name);
}
void MainApplication::LoadFunctions(const std::string& name) {
  LoadFunctionsFile(*this, name);
}

void MainApplication::ShowInputError() {
  // Null before AdoptDialogs and after DisposeDialogs; an input error is then passed over without
  // a box.
  if (!dialogs_.InputError) return;
  dialogs_.InputError->Draw();
  dialogs_.InputError->Press();
}

void MainApplication::ShowWaitBox() {
  if (!dialogs_.Wait) return;
  dialogs_.Wait->Draw();
  // The box must be seen while the computation runs, not only once it is over.
  platform::ShowPictureNow();
}

void MainApplication::HideWaitBox() {
  if (dialogs_.Wait) dialogs_.Wait->Erase();
}

void MainApplication::AdoptDialogs(Dialogs dialogs) {
  dialogs_ = std::move(dialogs);
}

// Each reset leaves a null pointer, so the second call, from the destructor after ShutdownProgram,
// finds nothing left to do.
void MainApplication::DisposeDialogs() {
  dialogs_.InputError.reset();
  dialogs_.Wait.reset();
  dialogs_.WhichFunction.reset();
  dialogs_.NewFunction.reset();
  dialogs_.PaletteEditor.reset();
  dialogs_.Search.reset();
  dialogs_.Printer.reset();
}

// Start-up and shutdown

namespace {

namespace tk = toolkit;

Dialogs MakeDialogs() {
  Dialogs d;
  d.Search = MakeSearchDialog();
  d.PaletteEditor = MakePaletteEditor();
  d.Printer = MakePrinterDialog();
  d.WhichFunction = MakeWhichFunctionDialog();
  d.NewFunction = MakeNewFunctionDialog();
  d.InputError = MakeInputErrorBox();
  d.Wait = MakeTextBox(185, 235, "Bitte warten! Berechnung läuft!", 0);
  return d;
}

// Three stages that must keep their order: the controls, then their start values, then the field
// kinds, which on the input page are read from the boxes. The graph page is filled in two parts
// around the other pages, and the plot is registered at once so that Plot() is valid from here on.
void FillPages(MainApplication& app, tk::Notebook& notebook) {
  app.UsePlot(BuildGraphPageFront(notebook));
  BuildInputPage(notebook);
  BuildAnalysisPage(notebook);
  BuildHelpPage(notebook);
  BuildOptionsPage(notebook);
  BuildGraphPageRest(notebook);
  SetInputStartValues(notebook);
  SetAnalysisStartValues(notebook);
  SetOptionsStartValues(notebook);
  SetInputFieldKinds(app, notebook);
  SetAnalysisFieldKinds(app, notebook);
  SetHelpFieldKinds(app, notebook);
}

void InitModules() {
  formula::InitFormulaUnit();
  plot::RegisterPlotColours();
  plot::RegisterPlotTypes();
  ProbeDrives();
}

void RegisterTypes() {
  tk::RegisterToolkitTypes();
  tk::RegisterType(kApplicationType, tk::LoadAs<MainApplication>);
}

void DiscardWaitingKeys() {
  while (platform::KeyWaiting()) platform::ReadKeyByte();
}

void ShowMainWindow(MainApplication& app, std::unique_ptr<tk::Notebook> notebook) {
  // Taken before the move: ownership goes to the main window, but the notebook stays at the same
  // address, so the reference remains valid.
  app.UseNotebook(*notebook);
  InsertMainWindow(app, std::move(notebook));
  app.Active = nullptr;
  app.RedrawAll();
}

}  // namespace

std::unique_ptr<MainApplication> StartProgram(const StartOptions& options, std::string& error) {
  InitModules();
  Globals().LastKeyword.clear();
  Globals().LastHit = 0;
  // Recorded at the start because a file dialog may change the working directory, and file
  // commands return to this one.
  Globals().StartDirectory = platform::WorkingDirectory();
  Globals().HelpFolder = options.helpFolder;
  RegisterTypes();
  plot::WhichFunction = 1;
  tk::ReadDriverDirectory();
  auto& device = platform::Device();
  // A device that is already open is used as it is; otherwise a failed opening ends the start with
  // the device's own message and no application.
  if (!device.IsOpen() && !device.OpenDevice(tk::DriverPath())) {
    error = device.OpenError();
    return nullptr;
  }
  // What was typed while the intro played is dropped; without the intro nothing was.
  if (options.intro) {
    IntroClock clock(options.skippableIntro);
    PlayIntro(clock);
    DiscardWaitingKeys();
  }
  if (!tk::StartToolkit(tk::DriverPath())) {
    error = device.OpenError();
    return nullptr;
  }
  // The folder is a fallback: it is read when the window icon was not found and a folder was
  // given.
  if (!tk::FindIcon("WINDOW.ICO") && !options.iconFolder.empty()) tk::LoadIcons(options.iconFolder);
  platform::MouseReset();
  auto app =
      options.makeApplication ? options.makeApplication() : std::make_unique<MainApplication>();
  app->AdoptDialogs(MakeDialogs());
  auto notebook = MakeNotebook();
  // Set before the pages are filled, since Notebook() dereferences the pointer without a test.
  app->UseNotebook(*notebook);
  FillPages(*app, *notebook);
  ShowMainWindow(*app, std::move(notebook));
  platform::MouseShow();
  // The event loop's first poll reads the mouse state: a click made meanwhile stays for it.
  platform::MouseSelectStatus();
  return app;
}

void RunProgram(MainApplication& app) {
  app.Run();
}

// The dialogs go while the formula unit and the toolkit still exist, and the application itself is
// handed to StopToolkit last. A null application is accepted, in which case just the modules are
// shut down.
void ShutdownProgram(std::unique_ptr<MainApplication> app) {
  platform::MouseHide();
  if (app) app->DisposeDialogs();
  formula::FreeFormulaUnit();
  tk::StopToolkit(std::move(app));
}

}  // namespace vdx::app
