/*
 * Runs the complete program on a scripted headless backend and checks what a user would meet:
 * window layout, start values, drawn pixels, and the ways the program ends. The fixture's Start
 * resets the shared state and builds the program without running its event loop, so tests either
 * inspect objects directly, call HandleCommand by hand, or go on to RunProgram to play the script.
 * Pixels are read from page 0 of the global device, which reflects the latest drawing, so a
 * picture needed later must be copied first. Keys left unread at the end of a script serve as
 * evidence of whether a box or the program consumed input.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/analysis_page.h"
#include "app/dialogs/function_dialog.h"
#include "app/input_page.h"
#include "app/program_fixture.h"
#include "platform/codepage.h"
#include "platform/directory.h"
#include "plot/curve_choice.h"
#include "plot/plot_view.h"
#include "toolkit/controls.h"

namespace vdx::app {
namespace {

namespace tk = toolkit;

// Needs a started program with at least one window, because it dereferences the front item
// unchecked; the first test asserts the window count before calling it.
tk::Window& MainWindow(MainApplication& app) {
  return *app.Windows.Items.front();
}

// Left, top, right and bottom in one array, so that a single comparison covers the four edges.
std::array<int, 4> Bounds(const tk::View& view) {
  return {view.X1, view.Y1, view.X2, view.Y2};
}

TEST_F(ProgramTest, StartsWithTheMainWindowTheNotebookAndItsFivePages) {
  Start("");
  ASSERT_EQ(app->Windows.Items.size(), 1u);
  tk::Window& main = MainWindow(*app);
  EXPECT_EQ(app->Active, &main);
  EXPECT_EQ(main.CommandNo, kMainWindowNumber);
  EXPECT_EQ(main.Title, kMainTitle);
  EXPECT_EQ((std::array{main.X1, main.Y1, main.X2, main.Y2}), (std::array{0, 0, 639, 479}));
  EXPECT_EQ(main.Flags, tk::window_flag::kClose | tk::window_flag::kTitleBar);
  tk::Notebook& book = app->Notebook();
  EXPECT_EQ(book.CommandNo, kNotebookCommand);
  EXPECT_EQ(book.Owner, &main);
  EXPECT_EQ(book.ShownPage(), book.FindPage(page::kInput));

  struct Tab {
    std::string text;
    std::uint16_t page;
  };
  // The braces are part of the stored text and count towards the tab's width: "{E}ingabe" has 9
  // characters, giving 8 * 9 + 4 = 76.
  const Tab tabs[] = {{"{E}ingabe", page::kInput},
                      {"{A}nalyse", page::kAnalysis},
                      {"{G}raph", page::kGraph},
                      {"{O}ptionen", page::kOptions},
                      {"{H}ilfe", page::kHelp}};
  // Carries the expected left edge from tab to tab: the first starts at the notebook's edge, and
  // each next one 2 pixels past the previous right edge, so 78 pixels after the start of a 76 wide
  // tab.
  int x = book.X1;
  for (const Tab& tab : tabs) {
    const tk::NotebookPage* p = book.FindPage(tab.page);
    ASSERT_NE(p, nullptr) << tab.text;
    EXPECT_EQ(p->Tab->Text, tab.text);
    EXPECT_EQ(p->Tab->X1, x) << tab.text;
    EXPECT_EQ(p->Tab->X2 - p->Tab->X1, 8 * static_cast<int>(tab.text.size()) + 4) << tab.text;
    EXPECT_EQ(p->Tab->Y2 - p->Tab->Y1, 14);
    x = p->Tab->X2 + 2;
  }
  EXPECT_EQ(app->Plot().CommandNo, plot::PlotView::kCommand);
}

TEST_F(ProgramTest, BuildsTheDialogsAndBoxesOnce) {
  Start("");
  const tk::Window& which = app->WhichFunctionDialog();
  EXPECT_EQ(which.Title, "Welche Funktion zeichnen ?");
  EXPECT_EQ(Bounds(which), (std::array{170, 115, 470, 385}));
  EXPECT_FALSE(which.Flags & tk::window_flag::kClose);
  // Holds a reference, so the windows are compared in place and must outlive the table; app owns
  // the program throughout the test.
  struct Dialog {
    const tk::Window& window;
    std::string title;
    std::array<int, 4> bounds;
  };
  // Titles are compared byte by byte in code page 437, so a text with an umlaut has to be
  // converted from the source's UTF-8 first.
  const Dialog others[] = {
      {app->SearchDialog(), "Stichwort suchen", {150, 185, 490, 295}},
      {app->PaletteEditor(), platform::Utf8ToCp437("Farben ändern"), {130, 100, 510, 380}},
      {app->PrinterDialog(), "Drucken", {150, 100, 490, 360}},
      {app->NewFunctionDialog(), "Neue Funktion", {170, 115, 470, 385}}};
  for (const Dialog& d : others) {
    EXPECT_EQ(d.window.Title, d.title);
    EXPECT_EQ(Bounds(d.window), d.bounds) << d.title;
  }
  for (const tk::MessageBox* box : {&app->InputErrorBox(), &app->WaitBox()}) {
    EXPECT_EQ(Bounds(*box), (std::array{170, 200, 510, 280}));
  }
  // The cast gives null if the body is some other kind of view; the assertion then stops the test
  // before the label is read.
  const auto* error = dynamic_cast<const tk::Label*>(app->InputErrorBox().Body.get());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text, "ACHTUNG! Fehler bei der Eingabe!");
  // The int{} conversions give the elements one common type, which std::array needs to deduce its
  // own.
  EXPECT_EQ(
      (std::array{error->X1, error->Y1, int{error->Colour}, int{error->Font}, int{error->Size}}),
      (std::array{175, 225, 5, 3, 2}));
  EXPECT_NE(app->InputErrorBox().OkButton, nullptr);
  const auto* wait = dynamic_cast<const tk::Label*>(app->WaitBox().Body.get());
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->Text, platform::Utf8ToCp437("Bitte warten! Berechnung läuft!"));
  EXPECT_EQ((std::array{wait->X1, wait->Y1}), (std::array{185, 235}));
  EXPECT_EQ(app->WaitBox().Buttons, 0);
}

// The globals are spoilt on purpose before Start. Its reset runs before the program is built, so
// the values checked are the joint result of reset and start.
TEST_F(ProgramTest, TheGlobalsHaveTheirStartValues) {
  Globals().LastKeyword = "alt";
  Globals().LastHit = 7;
  plot::WhichFunction = 4;
  Start("");
  EXPECT_EQ(Globals().LastKeyword, "");
  EXPECT_EQ(Globals().LastHit, 0);
  EXPECT_EQ(Globals().StartDirectory, platform::WorkingDirectory());
  EXPECT_EQ(plot::WhichFunction, 1);
  EXPECT_TRUE(plot::MultiColourFamilies);
  EXPECT_TRUE(tk::IsRegistered(kApplicationType));
  EXPECT_EQ(app->TypeId(), kApplicationType);
  EXPECT_EQ(TheApplication(), app.get());
}

TEST_F(ProgramTest, TheFirstPictureShowsTheInputPageWithTheStartValues) {
  Start("");
  EXPECT_EQ(Text(page::kInput, 105), "sin(x)");
  for (std::uint16_t c :
       {std::uint16_t{106}, std::uint16_t{110}, std::uint16_t{116}, std::uint16_t{122}})
    EXPECT_EQ(Text(page::kInput, c), "-10") << c;
  EXPECT_EQ(Text(page::kAnalysis, 152), "0.1");
  // The title bar is drawn across the top of the screen.
  EXPECT_NE(Pixel(320, 2), Pixel(320, 470));
}

// A display that shows the picture only when the program polls (a browser's) must be told
// to show it before a computation: then the wait box is on the screen.
TEST_F(ProgramTest, TheWaitBoxIsShownBeforeTheAnalysisRuns) {
  // Keeps a copy of page 0 at each ShowNow call, since the page is drawn on again before the test
  // looks at it.
  struct Watching : platform::HeadlessBackend {
    std::vector<std::vector<std::uint8_t>> shown;
    void ShowNow(platform::InputSink&) override {
      const auto page = platform::Device().PagePixels(0);
      shown.emplace_back(page.begin(), page.end());
    }
  };
  // Start would install a plain HeadlessBackend, so its steps are repeated here with the watching
  // one. The reset comes first because it also resets the platform services that SetBackend then
  // fills.
  ResetAll();
  auto watching = std::make_unique<Watching>();
  // Assigns only the base part: the script moves in while the object stays a Watching with its own
  // ShowNow.
  static_cast<platform::HeadlessBackend&>(*watching) = platform::HeadlessBackend::FromString(
      "wait 500\nkey Alt+C\nwait 300\nkey Alt+A\nwait 500\nclick 612 93\nwait 500\n"
      "click 200 106\nwait 500\nkey Alt+N\nwait 1000\n");
  // Taken before the move, which leaves the pointer null; the object itself stays where it is.
  const Watching& seen = *watching;
  platform::SetBackend(std::move(watching));
  StartOptions options;
  options.intro = false;
  std::string error;
  app = StartProgram(options, error);
  ASSERT_NE(app, nullptr) << error;
  RunProgram(*app);
  ASSERT_EQ(seen.shown.size(), 1U);
  // Inside the box's frame the picture then differs from the page left after it.
  int differing = 0;
  // Covers 20 rows of 240 pixels, 4800 in all, well inside the wait box's bounds of 170 to 510 by
  // 200 to 280.
  for (int y = 240; y < 260; ++y) {
    for (int x = 200; x < 440; ++x) {
      differing += seen.shown[0][static_cast<std::size_t>(y) * 640 + x] != Pixel(x, y);
    }
  }
  EXPECT_GT(differing, 100);
}

// The event loop never runs here, so the clock passing 12400 ms shows that the intro played within
// StartProgram. Its picture is copied before the second start redraws the page.
TEST_F(ProgramTest, AfterTheIntroTheFirstPictureIsTheSameAsWithoutIt) {
  Start("wait 100000\n", true);
  EXPECT_GT(platform::NowMs(), 12400u);
  const auto shown = platform::Device().PagePixels(0);
  const std::vector<std::uint8_t> afterIntro(shown.begin(), shown.end());
  ShutdownProgram(std::move(app));
  Start("wait 100000\n");
  const auto direct = platform::Device().PagePixels(0);
  EXPECT_TRUE(std::equal(direct.begin(), direct.end(), afterIntro.begin()));
}

// The Tab behind Alt+X must stay unread: Finished being false tells an end by the key from an end
// by running out of script. Palette entry 1 is changed after the start, so only a restoring
// shutdown can bring back the earlier value.
TEST_F(ProgramTest, AltXEndsTheProgramAndTheShutdownRestoresTheStartPalette) {
  Start("key Alt+X\nwait 1000\nkey Tab\n");
  const platform::Rgb6 before = platform::Device().DacEntry(1);
  platform::Device().SetDacEntry(1, platform::Rgb6{63, 0, 0});
  RunProgram(*app);
  EXPECT_FALSE(backend->Finished());
  ShutdownProgram(std::move(app));
  EXPECT_EQ(platform::Device().DacEntry(1), before);
  EXPECT_FALSE(platform::Device().IsOpen());
  EXPECT_EQ(TheApplication(), nullptr);
}

// Sets the flag by hand and calls HandleCommand without the event loop. The script's single Enter
// shows whether a box opened: here the box consumes it, so no key is left waiting.
TEST_F(ProgramTest, TheFrameShowsTheErrorBoxForAnyCaseThatLeftMathErrorAndEnterClosesIt) {
  Start("key Enter\n");
  formula::MathError = true;
  tk::Event().Command = 0;
  app->HandleCommand();
  EXPECT_FALSE(platform::KeyWaiting());
  EXPECT_FALSE(formula::MathError);
  EXPECT_FALSE(tk::Event().DrawNow);
  EXPECT_EQ(tk::Event().Command, 0);
  EXPECT_EQ(tk::Event().CommandSource, nullptr);
}

// The counterpart of the previous test: the same Enter is still waiting afterwards, because no box
// was there to read it.
TEST_F(ProgramTest, ACommandThatLeavesMathErrorClearShowsNoBox) {
  Start("key Enter\n");
  tk::Event().Command = 104;  // "{K}oordinaten" with valid label fields
  app->HandleCommand();
  EXPECT_TRUE(platform::KeyWaiting());
  EXPECT_FALSE(formula::MathError);
}

// The click lands in the title bar near the right edge of the 640 pixel wide window; the unread
// Tab again proves that the program ended before its script did.
TEST_F(ProgramTest, TheWindowsCloseBoxEndsTheProgram) {
  Start("wait 200\nclick 630 8\nwait 1000\nkey Tab\n");
  RunProgram(*app);
  EXPECT_FALSE(backend->Finished());
}

}  // namespace
}  // namespace vdx::app
