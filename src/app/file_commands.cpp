/*
 * Carries out the commands that load and save data, printer codes and functions. OnFileCommand
 * finds the command's row in kFileCommands, asks for a name and calls the row's MainApplication
 * method; the functions at the end do the reading and writing and report failure in a message box.
 * A load reads into a new object first, so a failed read of a data or printer code file leaves the
 * current plot or codes in place. After a data file is loaded, the pages are filled again from the
 * new plot.
 */
#include "app/file_commands.h"

#include <array>
#include <functional>

#include "app/analysis_page.h"
#include "app/dialogs/file_dialog.h"
#include "app/dialogs/messages.h"
#include "app/graph_page.h"
#include "app/input_page.h"
#include "app/main_application.h"
#include "app/main_window.h"
#include "app/options_page.h"
#include "app/page_controls.h"
#include "formula/text.h"
#include "output/file_names.h"
#include "output/own_files.h"
#include "platform/directory.h"
#include "plot/plot_view.h"
#include "toolkit/combo_box.h"
#include "toolkit/list_box.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {

using Operation = void (MainApplication::*)(const std::string&);

// Ties a command to its file dialog and to the method that receives the chosen name. The operation
// is a pointer to a member function, so it needs an application object to be called on.
struct FileCommand {
  std::uint16_t command;
  const char* title;
  const char* mask;
  FileMode mode;
  Operation operation;
};

constexpr std::array kFileCommands = {
    FileCommand{options::kLoadData, "Daten laden", "*.dat", FileMode::kLoad,
                &MainApplication::LoadData},
    FileCommand{options::kSaveData, "Daten speichern", "*.dat", FileMode::kSave,
                &MainApplication::SaveData},
    FileCommand{options::kSavePrinterData, "Daten speichern", "*.prn", FileMode::kSave,
                &MainApplication::SavePrinterData},
    FileCommand{options::kLoadPrinterData, "Daten laden", "*.prn", FileMode::kLoad,
                &MainApplication::LoadPrinterData},
    FileCommand{options::kLoadFunctions, "Daten laden", "*.fun", FileMode::kLoad,
                &MainApplication::LoadFunctions},
    FileCommand{options::kSaveFunctions, "Daten speichern", "*.fun", FileMode::kSave,
                &MainApplication::SaveFunctions},
};

// Writes the first count values into fields with consecutive commands, so the order of the array
// has to match the order of the fields. A count of 4 leaves out both steps, 5 leaves out only
// stepy: stepx then goes to first + 4. The count must not exceed 6, the size of the array.
void ShowRange(tk::Notebook& notebook, std::uint16_t first, int count,
               const plot::RangeRecord& range) {
  const std::array values = {range.minx, range.miny,  range.maxx,
                             range.maxy, range.stepx, range.stepy};
  for (int n = 0; n < count; ++n) {
    SetFieldText(notebook, page::kInput, static_cast<std::uint16_t>(first + n),
                 formula::NumToText(values[static_cast<std::size_t>(n)]).view());
  }
}

void AddHistory(tk::Notebook& notebook, std::uint16_t pageNumber, std::uint16_t command,
                const formula::Text255& text) {
  auto* combo = FindOnPage<tk::ComboBox>(notebook, pageNumber, command);
  if (combo && combo->DropList) AddUnlisted(*combo->DropList, text.view());
}

// The pages show what the loaded plot view holds; the two step switches stay the pages'.
void RefreshPages(MainApplication& app) {
  tk::Notebook& notebook = app.Notebook();
  plot::PlotView& plot = app.Plot();
  SetBoxChecked(notebook, page::kInput, input::kUseFamilies, !plot.FamiliesOff());
  plot::RangeRecord range{};
  plot.GetCoordinates(range);
  ShowRange(notebook, input::kCoordinates, 4, range);
  plot.GetMarksRange(range);
  ShowRange(notebook, input::kMarks, 6, range);
  plot.GetLabelsRange(range);
  ShowRange(notebook, input::kLabels, 6, range);
  plot.GetDrawRange(range);
  ShowRange(notebook, input::kDrawing, 5, range);
  // The nine fields are von, bis and Step for k, l and m in turn, the order ApplyFamilies reads
  // them in: n = 4 is the bis of l.
  for (std::uint16_t n = 0; n < 9; ++n) {
    SetFieldText(notebook, page::kInput, static_cast<std::uint16_t>(input::kFamilyFields + n),
                 formula::NumToText(plot.Family()[n]).view());
  }
  // Here the page decides and the plot follows. The plot offers only a toggle, so it is called
  // just when the two differ; an unconditional call would undo a matching state.
  if (plot.OptimalStep() != BoxChecked(notebook, page::kInput, input::kOptimalStep))
    plot.ToggleOptimalStep();
  plot.SetDrawRange(plot.DrawRange());
  plot.SetConnectPoints(BoxChecked(notebook, page::kInput, input::kConnectPoints));
  notebook.SetDataOfPage(page::kInput, input::kColourPanel, plot.GraphColour());
  for (const formula::Text255& text : plot.Curves().FunctionTexts()) {
    AddHistory(notebook, page::kInput, input::kFunction, text);
    AddHistory(notebook, page::kAnalysis, analysis::kFunction, text);
  }
  SetBoxChecked(notebook, page::kGraph, graph::kGrid, plot.ShowGrid());
  SetBoxChecked(notebook, page::kGraph, graph::kLabels, plot.ShowLabels());
}

// Shared by the three saves: completes the name with the extension, then runs write at once, so
// lambdas may capture the caller's locals by reference. The error box shows the completed name,
// the one that was really tried.
void SaveWith(const std::string& name, const char* extension,
              const std::function<bool(const std::string&)>& write) {
  const std::string completed = output::CompleteFileName(name, extension);
  if (!write(completed)) ShowFileError(kNotSaved, completed);
}

}  // namespace

// An empty list has no first node to search, so its text is added straight away; a text already
// found is not added twice.
void AddUnlisted(tk::ListBox& list, std::string_view text) {
  if (!list.FirstNode || !list.FirstNode->FindText(text)) list.AddNodes(tk::NewNode(text, nullptr));
}

void ShowFileError(const char* what, const std::string& name) {
  ShowMessage(std::string(what) + "\n" + name);
}

// Without a start directory the home directory serves instead, and a message says so. Only the
// local copy changes, so the message returns at the next call while StartDirectory is empty. With
// no home directory either, the empty result makes OnFileCommand skip the operation.
std::string AskFileName(const char* title, const char* mask, FileMode mode) {
  std::string folder = Globals().StartDirectory;
  if (folder.empty()) {
    folder = platform::HomeDirectory();
    ShowMessage(folder.empty()
                    ? std::string(kNoWorkingFolder)
                    : std::string(kNoWorkingFolder) + "\n" + kInHomeFolder + "\n" + folder);
    if (folder.empty()) return {};
  }
  return RunFileDialog(title, mask, folder, mask, mode);
}

void OnFileCommand(MainApplication& app) {
  // Copied because the file dialog handles its own commands through the same tk::Event, while the
  // loop still compares with this one afterwards.
  const std::uint16_t command = tk::Event().Command;
  for (const FileCommand& file : kFileCommands) {
    if (file.command != command) continue;
    const std::string name = AskFileName(file.title, file.mask, file.mode);
    if (!output::WithoutBlanks(name).empty()) (app.*file.operation)(name);
    // Goes back to the start directory even when no name was given. It comes after the operation,
    // so a relative name is still resolved in the directory the dialog left.
    platform::ChangeDirectory(Globals().StartDirectory);
  }
}

void SaveDataFile(MainApplication& app, const std::string& name) {
  SaveWith(name, ".DAT",
           [&](const std::string& path) { return output::WriteDataFile(path, app.Plot()); });
}

void LoadDataFile(MainApplication& app, const std::string& name) {
  tk::Event().DrawNow = false;
  std::unique_ptr<plot::PlotView> loaded = output::ReadDataFile(name);
  if (!loaded) {
    ShowFileError(kNotLoaded, name);
    return;
  }
  // Taken before the move, which leaves loaded null; the object itself stays where it is, so the
  // reference remains good once the view is in place.
  plot::PlotView& placed = *loaded;
  if (!PutInPlace(app.Plot(), std::move(loaded))) return;
  // Must come before RefreshPages, which reads everything through app.Plot().
  app.UsePlot(placed);
  RefreshPages(app);
}

void SavePrinterDataFile(MainApplication& app, const std::string& name) {
  // Stands in when no codes are loaded, so that the writer still gets a valid chain.
  const tk::PrinterCodes none;
  SaveWith(name, ".PRN", [&](const std::string& path) {
    return output::WritePrinterCodeFile(path, app.Codes ? *app.Codes : none);
  });
}

void LoadPrinterDataFile(MainApplication& app, const std::string& name) {
  tk::Event().DrawNow = false;
  std::unique_ptr<tk::PrinterCodes> codes = output::ReadPrinterCodeFile(name);
  if (!codes) {
    ShowFileError(kNotLoaded, name);
    return;
  }
  // The new codes take effect even if the options page has no list to show them in.
  app.Codes = std::move(codes);
  auto* list = FindOnPage<tk::ListBox>(app.Notebook(), page::kOptions, options::kCodeList);
  if (!list) return;
  // Stops before the last node, whose name is not listed: a chain of three nodes offers two names.
  for (const tk::PrinterCodes* entry = app.Codes.get(); entry && entry->Next;
       entry = entry->Next.get()) {
    AddUnlisted(*list, entry->Name);
  }
  // Drawing is switched on just for the list, which may have gained names, and off again
  // afterwards.
  tk::Event().DrawNow = true;
  list->Draw();
  tk::Event().DrawNow = false;
}

// The function file is written from its path alone, so the application parameter is unused and
// WriteFunctionFile can be passed on directly.
void SaveFunctionsFile(MainApplication&, const std::string& name) {
  SaveWith(name, ".FUN", output::WriteFunctionFile);
}

void LoadFunctionsFile(MainApplication&, const std::string& name) {
  tk::Event().DrawNow = false;
  if (!output::ReadFunctionFile(name)) ShowFileError(kNotLoaded, name);
}

}  // namespace vdx::app
