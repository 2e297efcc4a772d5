#include "app/main_application.h"

#include "app/analysis_page.h"
#include "app/command_table.h"
#include "app/function_dialog.h"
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
#include "plot/curve_drawing.h"
#include "plot/plot_view.h"
#include "toolkit/file_list.h"
#include "toolkit/icons.h"
#include "toolkit/stream.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace {

ProgramGlobals globals;
MainApplication* running = nullptr;

}  // namespace

ProgramGlobals& Globals() {
  return globals;
}

void ResetProgramGlobals() {
  globals = ProgramGlobals{};
  plot::ResetCurveDrawingState();
}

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
  if (running == this) running = nullptr;
}

MainApplication* TheApplication() {
  return running;
}

void MainApplication::HandleCommand() {
  auto& event = toolkit::Event();
  // Decided before the case runs: showing a page puts its tab's command into Event.
  const CommandHandler handler = FindHandler(event.Command);
  event.DrawNow = true;
  if (handler) handler(*this);
  if (formula::MathError) ShowInputError();
  event.DrawNow = false;
  formula::MathError = false;
  toolkit::Application::HandleCommand();
}

void MainApplication::SaveData() {}
void MainApplication::LoadData() {}
void MainApplication::SavePrinterData() {}
void MainApplication::LoadPrinterData() {}
void MainApplication::SaveFunctions() {}
void MainApplication::LoadFunctions() {}

void MainApplication::ShowInputError() {
  if (!dialogs_.InputError) return;
  dialogs_.InputError->Draw();
  dialogs_.InputError->Press();
}

void MainApplication::ShowWaitBox() {
  if (dialogs_.Wait) dialogs_.Wait->Draw();
}

void MainApplication::HideWaitBox() {
  if (dialogs_.Wait) dialogs_.Wait->Erase();
}

void MainApplication::AdoptDialogs(Dialogs dialogs) {
  dialogs_ = std::move(dialogs);
}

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

constexpr std::uint8_t kBoxTextColour = 5;
constexpr std::uint8_t kSansSerifFont = 3;

// The OK button of the error box also takes Enter, the key a user presses first.
class EnterOkButton : public tk::Button {
 public:
  explicit EnterOkButton(const tk::Button& ok)
      : tk::Button(ok.X1, ok.Y1, ok.X2, ok.Y2, ok.HotKey, ok.CommandNo, ok.Text) {
    Fixed = true;
  }
  bool IsHit() override {
    const auto& event = tk::Event();
    if (event.KeyCode == platform::key::kEnter && !event.KeyExtended) return Enabled;
    return tk::Button::IsHit();
  }
};

std::unique_ptr<tk::MessageBox> TextBox(int textX, int textY, std::string_view text,
                                        std::uint8_t buttons) {
  auto label = std::make_unique<tk::Label>(textX, textY, kBoxTextColour, kSansSerifFont, 2, 0, 0,
                                           platform::Utf8ToCp437(text));
  auto box = std::make_unique<tk::MessageBox>(170, 200, 510, 280, std::move(label), buttons);
  if (box->OkButton) box->OkButton = std::make_unique<EnterOkButton>(*box->OkButton);
  return box;
}

std::unique_ptr<tk::Window> PlainDialog(int x1, int y1, int x2, int y2, std::string_view title) {
  return std::make_unique<tk::Window>(x1, y1, x2, y2, 0, tk::window_flag::kTitleBar,
                                      platform::Utf8ToCp437(title));
}

Dialogs MakeDialogs() {
  Dialogs d;
  d.Search = PlainDialog(150, 185, 490, 295, "Stichwort suchen");
  d.PaletteEditor = PlainDialog(130, 100, 510, 380, "Farben ändern");
  d.Printer = PlainDialog(150, 100, 490, 360, "Drucken");
  d.WhichFunction = MakeWhichFunctionDialog();
  d.NewFunction = std::make_unique<FunctionDialog>(170, 115, 470, 385, "Neue Funktion");
  d.InputError = TextBox(175, 225, "ACHTUNG! Fehler bei der Eingabe!", tk::box_buttons::kOk);
  d.Wait = TextBox(185, 235, "Bitte warten! Berechnung läuft!", 0);
  return d;
}

std::unique_ptr<tk::Notebook> MakeNotebook() {
  auto notebook = std::make_unique<tk::Notebook>(5, 10, 625, 450, 0, kNotebookCommand);
  struct Tab {
    std::string_view title;
    char hotLetter;
    std::uint16_t page;
  };
  constexpr Tab kTabs[] = {{"{E}ingabe", 'E', page::kInput},
                           {"{A}nalyse", 'A', page::kAnalysis},
                           {"{G}raph", 'G', page::kGraph},
                           {"{O}ptionen", 'O', page::kOptions},
                           {"{H}ilfe", 'H', page::kHelp}};
  for (const Tab& tab : kTabs) {
    notebook->AddPage(tab.title, platform::LetterScanCode(tab.hotLetter), tab.page);
  }
  return notebook;
}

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
}

void RegisterTypes() {
  tk::RegisterToolkitTypes();
  tk::RegisterType(kApplicationType, tk::LoadAs<MainApplication>);
}

void DiscardWaitingKeys() {
  while (platform::KeyWaiting()) platform::ReadKeyByte();
}

void ShowMainWindow(MainApplication& app, std::unique_ptr<tk::Notebook> notebook) {
  app.UseNotebook(*notebook);
  app.InsertWindow(std::make_unique<tk::DocumentWindow>(
      0, 0, 639, 479, kMainWindowNumber, 0, tk::window_flag::kClose | tk::window_flag::kTitleBar,
      kMainTitle, 0, 0));
  app.InsertInto(std::move(notebook), kMainWindowNumber);
  app.Active = nullptr;
  app.RedrawAll();
}

}  // namespace

std::unique_ptr<MainApplication> StartProgram(const StartOptions& options, std::string& error) {
  InitModules();
  Globals().LastKeyword.clear();
  Globals().LastHit = 0;
  Globals().StartDirectory = platform::WorkingDirectory();
  RegisterTypes();
  plot::WhichFunction = 1;
  tk::ReadDriverDirectory();
  auto& device = platform::Device();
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
  if (!tk::FindIcon("WINDOW.ICO") && !options.iconFolder.empty()) tk::LoadIcons(options.iconFolder);
  platform::MouseReset();
  auto app =
      options.makeApplication ? options.makeApplication() : std::make_unique<MainApplication>();
  app->AdoptDialogs(MakeDialogs());
  auto notebook = MakeNotebook();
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

void ShutdownProgram(std::unique_ptr<MainApplication> app) {
  platform::MouseHide();
  if (app) app->DisposeDialogs();
  formula::FreeFormulaUnit();
  tk::StopToolkit(std::move(app));
}

}  // namespace vdx::app
