#include "app/help_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/program_fixture.h"
#include "main/data_files.h"
#include "platform/codepage.h"
#include "toolkit/editor.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {
namespace {

namespace tk = toolkit;

// The help viewer given a text of its own; the search dialog answered by the script (the
// keyword typed into its line, then OK, or Cancel).
class HelpPageTest : public ProgramTest {
 protected:
  tk::Editor& Viewer() const {
    return *FindOnPage<tk::Editor>(app->Notebook(), page::kHelp, help::kViewer);
  }
  static std::string Typed(const std::string& keyword) {
    return "wait 300\nclick 300 240\nwait 200\ntext " + keyword +
           "\nkey Enter\nwait 300\nkey Alt+O\n";
  }
  void Search() {
    tk::Event().Command = help::kSearch;
    app->HandleCommand();
  }
  // Rows 0 .. 5: only rows 0, 2 and 4 name the keyword.
  void UseText() {
    app->Notebook().ShowPage(page::kHelp);
    std::string text;
    for (const std::string row :
         {"eins Gitter", "zwei", "drei Gitter", "vier", "fuenf Gitter", "sechs"})
      text += row + std::string(help::kColumns - row.size(), ' ');
    Viewer().SetTextZ(text);
  }
};

TEST_F(HelpPageTest, TheSameKeywordMovesFromHitToHit) {
  std::string okAgain;
  for (int n = 0; n < 4; ++n) okAgain += "wait 300\nkey Alt+O\n";
  Start(Typed("Gitter") + okAgain);
  UseText();
  Search();
  EXPECT_EQ(Globals().LastHit, 0);
  Search();
  EXPECT_EQ(Globals().LastHit, 2 * help::kColumns);
  Search();
  EXPECT_EQ(Globals().LastHit, 4 * help::kColumns);
  Search();
  EXPECT_EQ(Globals().LastHit, -1);
  // After the miss the same keyword starts in row 1: row 0's hit is not found again.
  Search();
  EXPECT_EQ(Globals().LastHit, 2 * help::kColumns);
}

TEST_F(HelpPageTest, CancellingKeepsTheLastSearch) {
  Start(Typed("vier") + "wait 300\nkey Alt+A\n");
  UseText();
  Search();
  EXPECT_EQ(Globals().LastHit, 3 * help::kColumns);
  Search();
  EXPECT_EQ(Globals().LastKeyword, "vier");
  EXPECT_EQ(Globals().LastHit, 3 * help::kColumns);
  EXPECT_EQ(tk::Event().ChosenText, "");
}

TEST(HelpSearch, ANewKeywordStartsAtTheRowShownAtTheTop) {
  ResetProgramGlobals();
  Globals().LastKeyword = "alt";
  Globals().LastHit = 800;
  EXPECT_EQ(SearchStart("alt", 0), 881);
  EXPECT_EQ(SearchStart("neu", 7), 560);
  ResetProgramGlobals();
}

TEST(HelpPrint, AtTheTopTheWholeTextElseTheVisibleRowsAndOneMore) {
  EXPECT_EQ(RowsToPrint(0, 38), (std::pair{0, 400}));
  EXPECT_EQ(RowsToPrint(1, 38), (std::pair{1, 39}));
  EXPECT_EQ(RowsToPrint(120, 38), (std::pair{120, 158}));
}

// The help text that comes with the program fits the viewer: at most 400 rows, each shorter
// than the 80 columns in code page 437; it speaks of what a pupil looks for.
TEST(HelpText, FitsTheViewerAndCoversThePages) {
  const std::string folder = program::FindDataFolder("", kHelpFileName);
  ASSERT_FALSE(folder.empty());
  std::ifstream in(folder + kHelpFileName);
  std::string line, all;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    EXPECT_LT(platform::Utf8ToCp437(line).size(), 80u) << "line " << lines;
    all += line + "\n";
  }
  EXPECT_LE(lines, help::kRows);
  for (const char* topic : {"Neue Funktion", "Integralkurve", "a^b^c", "2*-x", "LPT1.PRN",
                            "KLASSE.DAT", "0.000001", "Alt+R", "F7", "palette.dat"})
    EXPECT_NE(all.find(topic), std::string::npos) << topic;
}

// Started in a folder without vordx.txt, the viewer shows the one installed with the program.
TEST_F(HelpPageTest, TheInstalledHelpTextIsShownWhenTheFolderHasNone) {
  ASSERT_FALSE(std::ifstream(kHelpFileName));
  Install("");
  StartOptions options;
  options.intro = false;
  options.helpFolder = program::FindDataFolder("", kHelpFileName);
  std::string error;
  app = StartProgram(options, error);
  ASSERT_NE(app, nullptr) << error;
  tk::Editor& viewer = Viewer();
  EXPECT_NE(std::string(viewer.Cells.begin(), viewer.Cells.begin() + help::kColumns).find("Hilfe"),
            std::string::npos);
  EXPECT_FALSE(viewer.Editable);
}

}  // namespace
}  // namespace vdx::app
