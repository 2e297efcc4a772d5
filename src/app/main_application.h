#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/main_window.h"
#include "app/page_controls.h"
#include "toolkit/application.h"
#include "toolkit/message_box.h"
#include "toolkit/notebook.h"
#include "toolkit/window.h"

namespace vdx::plot {
class PlotView;
}

namespace vdx::app {

class FunctionDialog;

inline constexpr std::uint16_t kApplicationType = 100;

// The program's own globals, one instance, gathered here. The curve choice (WhichFunction,
// the integral point, MultiColourFamilies) lives with the plot, DriverPath with the toolkit.
struct ProgramGlobals {
  std::string LastKeyword;
  std::int32_t LastHit = 0;
  std::string StartDirectory;
  // Where the help text is taken from when the working directory has none ("" or ending
  // in "/").
  std::string HelpFolder;
};
ProgramGlobals& Globals();
// Every program-level global back to its start value, the plot's curve choice included.
void ResetProgramGlobals();

// The dialogs and boxes built once at start-up, in the order they are made; the ones of
// later pages are plain windows with their rectangle and title until their controls exist.
struct Dialogs {
  Dialogs();
  ~Dialogs();
  Dialogs(Dialogs&&) noexcept;
  Dialogs& operator=(Dialogs&&) noexcept;

  std::unique_ptr<toolkit::Window> Search;
  std::unique_ptr<toolkit::Window> PaletteEditor;
  std::unique_ptr<toolkit::Window> Printer;
  std::unique_ptr<FunctionDialog> WhichFunction;
  std::unique_ptr<FunctionDialog> NewFunction;
  std::unique_ptr<toolkit::MessageBox> InputError;
  std::unique_ptr<toolkit::MessageBox> Wait;
};

// The program's application: the command frame over the pages' cases. Invariants: while it
// runs, Notebook() and Plot() name the main window's notebook and the graph page's plot view
// (both owned through the main window); the dialogs live as long as the application.
class MainApplication : public toolkit::Application {
 public:
  MainApplication();
  // The toolkit application's fields; what the start-up builds is not part of the stream.
  explicit MainApplication(toolkit::ObjectStream& stream);
  ~MainApplication() override;

  std::uint16_t TypeId() const override { return kApplicationType; }
  // The frame of every command: DrawNow, the case, the error box, the command consumed.
  void HandleCommand() override;
  void InputRefused() override { ShowInputError(); }

  virtual void SaveData(const std::string& name);
  virtual void LoadData(const std::string& name);
  virtual void SavePrinterData(const std::string& name);
  virtual void LoadPrinterData(const std::string& name);
  virtual void SaveFunctions(const std::string& name);
  virtual void LoadFunctions(const std::string& name);

  toolkit::Notebook& Notebook() const { return *notebook_; }
  plot::PlotView& Plot() const { return *plot_; }
  FunctionDialog& WhichFunctionDialog() const { return *dialogs_.WhichFunction; }
  FunctionDialog& NewFunctionDialog() const { return *dialogs_.NewFunction; }
  toolkit::Window& SearchDialog() const { return *dialogs_.Search; }
  toolkit::Window& PaletteEditor() const { return *dialogs_.PaletteEditor; }
  toolkit::Window& PrinterDialog() const { return *dialogs_.Printer; }
  toolkit::MessageBox& InputErrorBox() const { return *dialogs_.InputError; }
  toolkit::MessageBox& WaitBox() const { return *dialogs_.Wait; }

  // Runs the input error box until its OK button is pressed.
  void ShowInputError();
  void ShowWaitBox();
  void HideWaitBox();

  // The start-up hands over what it built; the notebook and the plot stay owned by the
  // main window.
  void AdoptDialogs(Dialogs dialogs);
  void UseNotebook(toolkit::Notebook& notebook) { notebook_ = &notebook; }
  void UsePlot(plot::PlotView& plot) { plot_ = &plot; }
  // The shutdown's order: the boxes, then the function dialogs, then the others.
  void DisposeDialogs();

 private:
  toolkit::Notebook* notebook_ = nullptr;
  plot::PlotView* plot_ = nullptr;
  Dialogs dialogs_;
};

// The running application, or null.
MainApplication* TheApplication();

struct StartOptions {
  bool intro = true;
  // A key or a click during the intro skips to its end.
  bool skippableIntro = true;
  // Where window.ico and the other icons are taken from when the working directory has none.
  std::string iconFolder;
  // The same for the help text vordx.txt.
  std::string helpFolder;
  // Makes the application object; tests and benchmarks watch the loop through their own.
  std::unique_ptr<MainApplication> (*makeApplication)() = nullptr;
};

// The start-up sequence up to the shown main window; null (with error) when the graphics
// device cannot be opened.
std::unique_ptr<MainApplication> StartProgram(const StartOptions& options, std::string& error);
// The event loop until "Programm beenden" or the window's close box.
void RunProgram(MainApplication& app);
// The shutdown sequence; the hardware palette of the start is restored.
void ShutdownProgram(std::unique_ptr<MainApplication> app);

}  // namespace vdx::app
