/*
 * Runs the file operations and the dialog for new functions in a started program, mostly by
 * calling them directly. What a file keeps is tested by a restart: change and save,
 * ShutdownProgram, Start again, load, then compare the pages or try the function. Start takes a
 * script of keys that answers the message boxes a failure opens. formula::MathError and the
 * toolkit event are shared by the whole process, so tests set or clear them right before the call
 * that depends on them.
 */
#include "app/file_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/analysis_page.h"
#include "app/graph_page.h"
#include "app/input_page.h"
#include "app/options_page.h"
#include "app/program_fixture.h"
#include "formula/formula.h"
#include "formula/state.h"
#include "formula/text.h"
#include "output/own_files.h"
#include "platform/services.h"
#include "plot/input_conversion.h"
#include "plot/plot_view.h"
#include "support/scratch_folder.h"
#include "toolkit/combo_box.h"
#include "toolkit/editor.h"
#include "toolkit/list_box.h"
#include "toolkit/stream.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {
namespace {

namespace fs = std::filesystem;
namespace tk = toolkit;

// Answers the message box a failed file operation shows.
constexpr char kCloseBox[] = "wait 300\nkey Alt+O\n";

class FileCommandTest : public ProgramTest {
 protected:
  std::string In(const std::string& name) const { return folder.In(name); }
  // The box took the script's key: once the script's time has passed, no key waits.
  static bool BoxShown() {
    // The script sends its key after 300 ms, so after a second it has either been taken by a box
    // or is left waiting. Without the delay the check could pass simply because the key had not
    // come yet.
    platform::WaitMs(1000);
    return !platform::KeyWaiting();
  }
  std::vector<std::string> Entries(tk::ListBox* list) const {
    std::vector<std::string> texts;
    for (auto* node = list ? list->FirstNode.get() : nullptr; node; node = node->Next.get())
      texts.push_back(node->Text);
    return texts;
  }
  std::vector<std::string> History(std::uint16_t page, std::uint16_t command) const {
    auto* combo = FindOnPage<tk::ComboBox>(app->Notebook(), page, command);
    return Entries(combo ? combo->DropList.get() : nullptr);
  }
  tk::ListBox* CodeList() const {
    return FindOnPage<tk::ListBox>(app->Notebook(), page::kOptions, options::kCodeList);
  }
  void Run(std::uint16_t command) {
    tk::Event().Command = command;
    app->HandleCommand();
  }
  // Every field of the input page, the history lists, the boxes and the colour display.
  std::vector<std::string> PageState() const {
    std::vector<std::string> state;
    for (std::uint16_t c = input::kCoordinates; c <= 136; ++c)
      state.push_back(Text(page::kInput, c));
    for (auto [p, c] : {std::pair{page::kInput, input::kUseFamilies},
                        {page::kGraph, graph::kGrid},
                        {page::kGraph, graph::kLabels}})
      state.push_back(BoxChecked(app->Notebook(), p, c) ? "on" : "off");
    tk::DataRecord colour;
    app->Notebook().GetDataOfPage(page::kInput, input::kColourPanel, colour);
    state.push_back(std::to_string(std::get<std::uint8_t>(colour)));
    for (const auto& text : History(page::kInput, input::kFunction)) state.push_back(text);
    for (const auto& text : History(page::kAnalysis, analysis::kFunction)) state.push_back(text);
    return state;
  }

  const test::ScratchFolder folder{"vdx_files"};
};

TEST_F(FileCommandTest, SavedDataComeBackAfterARestart) {
  Start("");
  plot::PlotView& plot = app->Plot();
  plot.SetCoordinates({-3.0, -2.0, 4.0, 5.0, 1.0, 1.0});
  plot.SetMarksRange({-3.0, -2.0, 4.0, 5.0, 0.5, 0.25});
  plot.SetLabelsRange({-3.0, -2.0, 4.0, 5.0, 2.0, 1.0});
  plot.SetDrawRange({-3.0, -2.0, 4.0, 5.0, 0.125, 1.0});
  // The family range from -2 to 2 in steps of 0.5 must come back in the page's fields 128 and 130.
  plot.SetFamilyRange(1, -2.0, 2.0, 0.5);
  plot.ToggleFamiliesOff();
  plot.ToggleLabels();
  plot.DrawGrid(true);
  plot.SetGraphColour(4);
  formula::Text255 text("x^2-4");
  ASSERT_TRUE(plot.AddFunction(text));
  SaveDataFile(*app, In("klasse"));
  ASSERT_TRUE(fs::exists(In("KLASSE.DAT")));
  ShutdownProgram(std::move(app));

  Start("");
  const auto fresh = PageState();
  LoadDataFile(*app, In("KLASSE.DAT"));
  const auto loaded = PageState();
  // Guards the comparison: a load that did nothing would leave the state of the fresh page.
  EXPECT_NE(loaded, fresh);
  EXPECT_EQ(Text(page::kInput, 106), "-3");
  EXPECT_EQ(Text(page::kInput, 109), "5");
  EXPECT_EQ(Text(page::kInput, 114), "0.5");
  EXPECT_EQ(Text(page::kInput, 122), "-3");
  EXPECT_EQ(Text(page::kInput, 128), "-2");
  EXPECT_EQ(Text(page::kInput, 130), "0.5");
  EXPECT_TRUE(BoxChecked(app->Notebook(), page::kInput, input::kUseFamilies));
  EXPECT_TRUE(BoxChecked(app->Notebook(), page::kGraph, graph::kGrid));
  EXPECT_TRUE(BoxChecked(app->Notebook(), page::kGraph, graph::kLabels));
  // The function was entered as x^2-4; both histories hold it in capitals.
  EXPECT_EQ(History(page::kInput, input::kFunction), std::vector<std::string>{"X^2-4"});
  EXPECT_EQ(History(page::kAnalysis, analysis::kFunction), std::vector<std::string>{"X^2-4"});
  EXPECT_EQ(app->Plot().Coords().minx, formula::Real6(-3.0));
  // The loaded view stands where the old one stood, among the page's views.
  EXPECT_EQ(app->Plot().Owner, app->Notebook().FindPage(page::kGraph));
  // Loading again adds no second history line.
  LoadDataFile(*app, In("KLASSE.DAT"));
  EXPECT_EQ(PageState(), loaded);
}

// The file commands reach the application's six file operations, which a program of its
// own may override.
class RecordingApplication : public MainApplication {
 public:
  // The log is static because the program creates the application itself, through a factory
  // without captures, and the test reads the calls after the run. It lives as long as the process,
  // so the test clears it before use.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  void SaveData(const std::string& name) override { Calls().push_back("data " + name); }
  void SavePrinterData(const std::string& name) override { Calls().push_back("codes " + name); }
  void SaveFunctions(const std::string& name) override { Calls().push_back("functions " + name); }
};

TEST_F(FileCommandTest, TheSaveCommandsCallTheApplicationsFileOperations) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  RecordingApplication::Calls().clear();
  std::string script = "wait 500\nkey Alt+O\nwait 300\n";
  for (const char* key : {"F5", "F6", "F7"}) {
    // For each function key the script clicks into the name line, goes to its end and deletes five
    // characters, as many as a pattern such as *.dat has, before it types the name.
    script += std::string("key ") + key + "\nwait 500\nclick 240 170\nwait 200\nkey End\n";
    for (int n = 0; n < 5; ++n) script += "key Backspace\n";
    script += "text name\nkey Enter\nwait 200\nkey Alt+O\nwait 500\n";
  }
  Install(script);
  StartOptions options;
  options.intro = false;
  options.makeApplication = []() -> std::unique_ptr<MainApplication> {
    return std::make_unique<RecordingApplication>();
  };
  std::string error;
  app = StartProgram(options, error);
  ASSERT_NE(app, nullptr) << error;
  RunProgram(*app);
  fs::current_path(previous);
  const std::string name = folder.string() + "/name";
  // F5, F6 and F7 lead to printer codes, functions and data, in that order. The name arrives in
  // small letters and without an extension, so completing it is left to the operations that are
  // overridden here.
  EXPECT_EQ(RecordingApplication::Calls(),
            (std::vector<std::string>{"codes " + name, "functions " + name, "data " + name}));
}

// The file is saved with connecting off; then the page is set to connecting on and optimal step
// off. After the load the plot must match the page, so loading has to apply both boxes to the plot
// again.
TEST_F(FileCommandTest, TheStepSwitchesFollowThePageNotTheFile) {
  Start("");
  app->Plot().SetConnectPoints(false);
  SaveDataFile(*app, In("steps.dat"));
  SetBoxChecked(app->Notebook(), page::kInput, input::kConnectPoints, true);
  SetBoxChecked(app->Notebook(), page::kInput, input::kOptimalStep, false);
  LoadDataFile(*app, In("STEPS.DAT"));
  EXPECT_TRUE(app->Plot().ConnectPoints());
  EXPECT_FALSE(app->Plot().OptimalStep());
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A data file whose coordinate system's maxx is its minx: the first 10 after the view's
// header (the start system runs from -10 to 10) made -10.
std::vector<std::uint8_t> WithoutArea(std::vector<std::uint8_t> bytes) {
  toolkit::ObjectStream ten, minusTen;
  ten.PutReal6(10.0);
  minusTen.PutReal6(-10.0);
  // Searches for 10 as the stream itself encodes it, so no fixed offset into the file is needed.
  // If it is not found, the bytes stay as they were, and the FLAT.DAT case fails because no box
  // appears.
  const auto found =
      std::search(bytes.begin(), bytes.end(), ten.Bytes().begin(), ten.Bytes().end());
  if (found != bytes.end()) std::copy(minusTen.Bytes().begin(), minusTen.Bytes().end(), found);
  return bytes;
}

// A load must be all or nothing: half a file, a folder, a missing file, a coordinate system
// without width and noise each have to end in a box, with the plot, the pages, the code list and
// the user function as before.
TEST_F(FileCommandTest, AHostileFileShowsTheBoxAndChangesNothing) {
  Start("");
  SaveDataFile(*app, In("good"));
  auto bytes = std::vector<std::uint8_t>(static_cast<std::size_t>(fs::file_size(In("GOOD.DAT"))));
  std::ifstream(In("GOOD.DAT"), std::ios::binary)
      .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  WriteBytes(In("KLASSE.DAT"),
             std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
  // The fixed seed gives the same noise in each run, so a failure can be repeated.
  std::mt19937 random(12);
  std::vector<std::uint8_t> noise(777);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  WriteBytes(In("NOISE.FUN"), noise);
  WriteBytes(In("NOISE.PRN"), noise);
  fs::create_directory(In("FOLDER.DAT"));
  WriteBytes(In("FLAT.DAT"), WithoutArea(bytes));
  ShutdownProgram(std::move(app));

  struct Case {
    const char* file;
    void (*load)(MainApplication&, const std::string&);
  };
  for (const Case& c :
       {Case{"KLASSE.DAT", LoadDataFile}, Case{"FOLDER.DAT", LoadDataFile},
        Case{"MISSING.DAT", LoadDataFile}, Case{"FLAT.DAT", LoadDataFile},
        Case{"NOISE.FUN", LoadFunctionsFile}, Case{"NOISE.PRN", LoadPrinterDataFile}}) {
    SCOPED_TRACE(c.file);
    Start(kCloseBox);
    formula::DefineFunction("G", "x+1");
    // The address is kept because a load that fails halfway could already have put another view in
    // place; equal page texts alone would not show that.
    const plot::PlotView* plot = &app->Plot();
    const auto before = PageState();
    c.load(*app, In(c.file));
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(&app->Plot(), plot);
    EXPECT_EQ(PageState(), before);
    EXPECT_FALSE(Entries(CodeList()).size());
    formula::Text255 call("g(2)");
    formula::MathError = false;
    EXPECT_TRUE(app->Plot().AddFunction(call)) << "the user function survives";
    ShutdownProgram(std::move(app));
  }
}

// A folder called OLD.DAT stands where the file would go, so the save cannot succeed and must
// leave it alone. In the second part the folders of the path do not exist and must not be created.
// The program restarts in between because the script holds one key for one box.
TEST_F(FileCommandTest, AFailedSaveLeavesWhatWasThereAndTellsTheUser) {
  Start(kCloseBox);
  fs::create_directory(In("OLD.DAT"));
  SaveDataFile(*app, In("old.dat"));
  EXPECT_TRUE(BoxShown());
  EXPECT_TRUE(fs::is_directory(In("OLD.DAT")));
  ShutdownProgram(std::move(app));
  Start(kCloseBox);
  SaveFunctionsFile(*app, In("no/such/folder/f"));
  EXPECT_TRUE(BoxShown());
  EXPECT_FALSE(fs::exists(In("no")));
}

// #27 stands for the character with code 27, so #27,E becomes escape and E. Integrating again
// under the same name replaces the code and keeps the one list line.
TEST_F(FileCommandTest, IntegratingAnOptionTwiceKeepsOneLine) {
  Start("");
  SetFieldText(app->Notebook(), page::kOptions, options::kCodeName, "fett");
  SetFieldText(app->Notebook(), page::kOptions, options::kCode, "#27,E");
  Run(options::kIntegrateOption);
  SetFieldText(app->Notebook(), page::kOptions, options::kCode, "#27,F");
  Run(options::kIntegrateOption);
  EXPECT_EQ(Entries(CodeList()), std::vector<std::string>{"FETT"});
  // The literal is split because F is a hex digit: written together, \x1bF would be read as one
  // escape sequence.
  EXPECT_EQ(app->Codes->Lookup("FETT"),
            "\x1b"
            "F");
  SavePrinterDataFile(*app, In("codes"));
  ASSERT_TRUE(fs::exists(In("CODES.PRN")));

  // A file with other names: the old names stay listed, and show an empty code.
  SetFieldText(app->Notebook(), page::kOptions, options::kCodeName, "klein");
  SetFieldText(app->Notebook(), page::kOptions, options::kCode, "#15");
  Run(options::kIntegrateOption);
  LoadPrinterDataFile(*app, In("CODES.PRN"));
  EXPECT_EQ(Entries(CodeList()), (std::vector<std::string>{"FETT", "KLEIN"}));
  // The list's command takes the selected entry from ChosenText, so the text has to be set before
  // the command runs.
  tk::Event().ChosenText = "KLEIN";
  Run(options::kCodeList);
  EXPECT_EQ(Text(page::kOptions, options::kCodeName), "KLEIN");
  EXPECT_EQ(Text(page::kOptions, options::kCode), "");
  tk::Event().ChosenText = "FETT";
  Run(options::kCodeList);
  EXPECT_EQ(Text(page::kOptions, options::kCode),
            "\x1b"
            "F");
}

// One code more than a printer code file may hold is refused with the input error box.
TEST_F(FileCommandTest, IntegratingStopsWhereAPrinterCodeFileEnds) {
  // The loop starts at 1 and so adds kMaxEntries - 1 codes; the next one is the first too many.
  // They go straight into the table and not through the page, which is why the list is still empty
  // afterwards.
  Start(kCloseBox);
  app->Codes = std::make_unique<tk::PrinterCodes>();
  for (int i = 1; i < tk::PrinterCodes::kMaxEntries; ++i)
    ASSERT_TRUE(app->Codes->Add("C" + std::to_string(i), "#1"));
  SetFieldText(app->Notebook(), page::kOptions, options::kCodeName, "fett");
  SetFieldText(app->Notebook(), page::kOptions, options::kCode, "#27,E");
  Run(options::kIntegrateOption);
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(app->Codes->Lookup("FETT"), "");
  EXPECT_TRUE(Entries(CodeList()).empty());
  SavePrinterDataFile(*app, In("codes"));
  ASSERT_TRUE(output::ReadPrinterCodeFile(In("CODES.PRN")));
}

TEST_F(FileCommandTest, SavedFunctionsComeBackAfterARestart) {
  Start("");
  formula::DefineFunction("g", "x^2+1");
  SaveFunctionsFile(*app, In("meine"));
  ShutdownProgram(std::move(app));
  Start("");
  formula::Text255 call("g(3)");
  formula::MathError = false;
  // The new program must not know g yet; only then does the success further down come from the
  // file.
  EXPECT_FALSE(app->Plot().AddFunction(call));
  formula::MathError = false;
  LoadFunctionsFile(*app, In("MEINE.FUN"));
  EXPECT_TRUE(app->Plot().AddFunction(call));
}

// NewFunctionDialog

class NewFunctionTest : public ProgramTest {
 protected:
  void Type(std::uint16_t command, const std::string& text) { dialog().SetDataOf(command, text); }
  // "{O}k" pressed; true when the dialog closed.
  bool PressOk() {
    // Cleared beforehand so that true can come only from this press, and again afterwards so that
    // the flag does not reach later code.
    tk::Event().EndModal = false;
    tk::Event().Command = new_function::kOk;
    dialog().CommandHook();
    const bool closed = tk::Event().EndModal;
    tk::Event().EndModal = false;
    return closed;
  }
  FunctionDialog& dialog() { return app->NewFunctionDialog(); }
  // Tries the call as a curve, which the plot accepts only if it knows the function. MathError is
  // cleared on both sides, so neither an older error nor one from this attempt affects other
  // checks.
  static bool Defined(const char* call) {
    formula::MathError = false;
    formula::Text255 text(call);
    const bool ok = TheApplication()->Plot().AddFunction(text);
    formula::MathError = false;
    return ok;
  }
};

TEST_F(NewFunctionTest, ANameAndADefinitionMakeAFunction) {
  Start("");
  Type(new_function::kName, "g");
  Type(new_function::kDefinition, "x^2 + 1");
  EXPECT_TRUE(PressOk());
  EXPECT_TRUE(Defined("g(x)-1"));
  EXPECT_EQ(plot::EvaluateInput("g(2)", true), formula::Real6(5.0));
  // A second definition replaces the first.
  Type(new_function::kDefinition, "x^3");
  // The name line still holds g from the first press, so only the definition was typed again; 2^3
  // gives 8.
  EXPECT_TRUE(PressOk());
  EXPECT_EQ(plot::EvaluateInput("g(2)", true), formula::Real6(8.0));
}

TEST_F(NewFunctionTest, ANameWithoutALeadingLetterKeepsTheDialogOpen) {
  // One Enter for each of the two names, as each refusal opens a box.
  Start("wait 300\nkey Enter\nwait 300\nkey Enter\n");
  for (const char* name : {"1g", "   "}) {
    SCOPED_TRACE(name);
    Type(new_function::kName, name);
    Type(new_function::kDefinition, "x+1");
    EXPECT_FALSE(PressOk());
    EXPECT_FALSE(formula::MathError);
  }
  EXPECT_FALSE(Defined("1g(x)"));
}

TEST_F(NewFunctionTest, ADefinitionThatCallsItselfThroughAnotherKeepsTheDialogOpen) {
  Start("wait 300\nkey Enter\n");
  Type(new_function::kName, "h");
  Type(new_function::kDefinition, "x");
  ASSERT_TRUE(PressOk());
  Type(new_function::kName, "g");
  Type(new_function::kDefinition, "h(x)+1");
  ASSERT_TRUE(PressOk());
  Type(new_function::kName, "h");
  // h would now call g, which calls h. The refusal must leave the old h(x) = x in force, so g(2)
  // is still h(2) + 1 = 3.
  Type(new_function::kDefinition, "g(x)*2");
  EXPECT_FALSE(PressOk());
  EXPECT_FALSE(formula::MathError);
  EXPECT_EQ(plot::EvaluateInput("g(2)", true), formula::Real6(3.0));
}

// Blanks count as no definition: the dialog closes as on success, yet h stays unknown.
TEST_F(NewFunctionTest, AnEmptyDefinitionClosesWithoutDefining) {
  Start("");
  Type(new_function::kName, "h");
  Type(new_function::kDefinition, "   ");
  EXPECT_TRUE(PressOk());
  EXPECT_FALSE(Defined("h(x)"));
}

}  // namespace
}  // namespace vdx::app
