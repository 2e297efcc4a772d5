/*
 * Exercises the printer, search and file dialogs without an event loop, along with the helpers
 * that complete file names, round resolutions and place drive buttons. The tests fill a dialog's
 * controls by their command number, send a command through Press() and then read the outcome.
 * Outcomes arrive in shared state: the current event, the printer settings and the formula error
 * flag. That state has to be put back before a case that relies on its start values.
 */
#include "output/dialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "formula/state.h"
#include "output/file_names.h"
#include "output/printer_settings.h"
#include "output_fixture.h"
#include "toolkit/editor.h"
#include "toolkit/file_list.h"
#include "toolkit/toolkit_state.h"

namespace vdx::output {
namespace {

namespace tk = toolkit;

// Only the part after the last slash is changed, so a dot in a folder name such as Ordner.x is not
// taken for an extension. An extension already typed is replaced, and a bare trailing dot counts
// as an empty one. Upper-casing leaves the ü as it is.
TEST(CompleteFileName, UpperCasesTheNameOnlyAndSetsTheExtension) {
  struct Case {
    const char* typed;
    const char* extension;
    const char* saved;
  };
  for (const Case& c :
       {Case{"/home/Pupil/klasse", ".DAT", "/home/Pupil/KLASSE.DAT"},
        Case{"/tmp/test.dat", ".DAT", "/tmp/TEST.DAT"},
        Case{"/tmp/bild.txt", ".PCX", "/tmp/BILD.PCX"}, Case{"/tmp/a.b", ".FUN", "/tmp/A.FUN"},
        Case{"/tmp/ende.", ".PRN", "/tmp/ENDE.PRN"},
        Case{"/Ordner.x/name", ".DAT", "/Ordner.x/NAME.DAT"}, Case{"grün", ".DAT", "GRüN.DAT"}}) {
    EXPECT_EQ(CompleteFileName(c.typed, c.extension), c.saved) << c.typed;
  }
}

// A number is raised to the next of 75, 100, 150 and 300, and anything above 150 becomes 300.
// 65531 is what -5 turns into as an unsigned 16-bit number, so it also ends at 300.
TEST(PrinterResolution, TypedNumbersBecomeTheFourResolutions) {
  for (auto [typed, dpi] : {std::pair{0, 75},
                            {75, 75},
                            {76, 100},
                            {80, 100},
                            {100, 100},
                            {101, 150},
                            {150, 150},
                            {151, 300},
                            {65531, 300}}) {
    EXPECT_EQ(ResolutionFor(static_cast<std::uint16_t>(typed)), dpi) << typed;
  }
}

// Buttons are 28 apart, so number 3 starts at 220+3*28 = 304, and number 5 returns to 220 on the
// next row.
TEST(FileDialog, DriveButtonsStandFiveToARow) {
  EXPECT_EQ(FileDialog::DriveButtonRect(0).x1, 220);
  EXPECT_EQ(FileDialog::DriveButtonRect(3).x1, 304);
  EXPECT_EQ(FileDialog::DriveButtonRect(5).x1, 220);
  EXPECT_EQ(FileDialog::DriveButtonRect(5).y1, 130);
  EXPECT_EQ(FileDialog::DriveButtonRect(5).x2, 244);
}

TEST(FileDialog, LinuxHasNoDrives) {
  ProbeDrives();
  for (bool drive : Drives()) EXPECT_FALSE(drive);
}

class DialogTest : public OutputTest {
 protected:
  // Puts the command into the shared event and calls the dialog's hook directly, as no application
  // runs here. EndModal is cleared afterwards so that one closed dialog does not affect the next;
  // the event's other fields stay readable for the checks.
  void Press(tk::Window& dialog, std::uint16_t command) {
    tk::Event().Command = command;
    dialog.CommandHook();
    tk::Event().EndModal = false;
  }
};

// Control 10 is the stretch and 12 the resolution. Blanks around a number are accepted, a stretch
// that is no number keeps 0.9, and an empty resolution gives 75.
TEST_F(DialogTest, ThePrinterDialogReadsItsLinesOnOk) {
  struct Case {
    const char* stretch;
    const char* resolution;
    double stretchX;
    int dpi;
  };
  for (const Case& c : {Case{"1.5", "80", 1.5, 100}, Case{" 2 ", "-5", 2.0, 300},
                        Case{"abc", "", 0.9, 75}, Case{"0.5", "151", 0.5, 300}}) {
    SCOPED_TRACE(c.resolution);
    // The settings are reset before the dialog is built, so each case starts from 0.9 and 75 and
    // not from the case before.
    ResetPrinterSettings();
    PrinterDialog dialog;
    dialog.SetDataOf(10, std::string(c.stretch));
    dialog.SetDataOf(12, std::string(c.resolution));
    Press(dialog, tk::command::kOk);
    EXPECT_EQ(tk::Event().CommandInfo, 1);
    // The expected value is converted as well, because 0.9 has no exact binary form and differs
    // between double and Real6.
    EXPECT_EQ(Printer().StretchX, formula::Real6(c.stretchX));
    EXPECT_EQ(Printer().Resolution, c.dpi);
  }
}

// The refused values lie at or below 0 and above 10; the last part shows that 10 itself is still
// allowed.
TEST_F(DialogTest, AStretchTheHardcopyCannotLayOutIsAnInputErrorAndKeepsTheOldFactor) {
  for (const char* stretch : {"0", "-1", "10.5", "1e9"}) {
    SCOPED_TRACE(stretch);
    ResetPrinterSettings();
    // The flag is global and would otherwise still be set from the previous round, making the
    // check below pass for nothing.
    formula::MathError = false;
    PrinterDialog dialog;
    dialog.SetDataOf(10, std::string(stretch));
    Press(dialog, tk::command::kOk);
    EXPECT_TRUE(formula::MathError);
    EXPECT_EQ(Printer().StretchX, formula::Real6(0.9));
  }
  formula::MathError = false;
  PrinterDialog dialog;
  dialog.SetDataOf(10, std::string("10"));
  Press(dialog, tk::command::kOk);
  EXPECT_FALSE(formula::MathError);
  EXPECT_EQ(Printer().StretchX, formula::Real6(10.0));
}

// The port changes as soon as command 7 is sent, before the dialog ends, so cancelling does not
// bring the old one back.
TEST_F(DialogTest, ThePortTakesEffectAlsoWhenCancelled) {
  PrinterDialog dialog;
  dialog.SetDataOf(7, std::uint16_t{9});
  Press(dialog, 7);
  EXPECT_EQ(PrinterPort(), "LPT2");
  dialog.SetDataOf(1, std::uint16_t{6});
  Press(dialog, tk::command::kCancel);
  EXPECT_EQ(tk::Event().CommandInfo, 0);
  EXPECT_EQ(PrinterPort(), "LPT2");
  Press(dialog, tk::command::kOk);
  EXPECT_EQ(tk::Event().CommandInfo, 3);
}

// The line still holds Graph when the dialog is cancelled, so the empty result shows that
// cancelling clears the chosen text.
TEST_F(DialogTest, TheSearchDialogLeavesTheKeywordOrNothing) {
  SearchDialog dialog;
  dialog.SetDataOf(10101, std::string("Graph"));
  Press(dialog, tk::command::kOk);
  EXPECT_EQ(tk::Event().ChosenText, "Graph");
  Press(dialog, tk::command::kCancel);
  EXPECT_EQ(tk::Event().ChosenText, "");
}

TEST_F(DialogTest, TheFileDialogRefusesWildcardsAndFoldersAndStaysOpen) {
  for (auto [typed, result] :
       {std::pair{"test.dat", "dir/test.dat"}, {"*.txt", ""}, {"a?.dat", ""}, {"../x.dat", ""}}) {
    SCOPED_TRACE(typed);
    FileDialog dialog("Daten speichern");
    dialog.BuildContents("dir/", "*.dat");
    // Set by hand because no application opened the dialog; the last check needs to see whether OK
    // closes it.
    dialog.Open = true;
    dialog.SetDataOf(10101, std::string(typed));
    Press(dialog, tk::command::kOk);
    EXPECT_EQ(tk::Event().Command, 0);
    EXPECT_EQ(dialog.Result(), result);
    // An empty expected result marks a refused name, for which the dialog must remain open.
    EXPECT_EQ(dialog.Open, *result == '\0');
  }
}

// However the dialog ends without "{O}k" (here: no application runs it, as when the program
// ends), it chose nothing, whatever the name line holds.
TEST_F(DialogTest, AFileDialogThatEndsWithoutOkChoosesNothing) {
  std::ofstream("KLASSE.DAT") << "x";
  EXPECT_EQ(RunFileDialog("Daten speichern", "*.dat", folder_.string(), "*.dat", FileMode::kSave),
            "");
  FileDialog dialog("Daten speichern");
  dialog.BuildContents("dir/", "*.dat");
  dialog.SetDataOf(10101, std::string("KLASSE.DAT"));
  Press(dialog, tk::command::kCancel);
  EXPECT_EQ(dialog.Result(), "");
}

TEST_F(DialogTest, APatternTypedInSaveModeListsItsFiles) {
  // The mixed case is deliberate: the pattern *.txt has to find b.TXT too.
  for (const char* name : {"a.txt", "b.TXT", "c.dat"}) std::ofstream(name) << "x";
  FileDialog dialog("Daten speichern");
  dialog.BuildContents("", "*.dat");
  dialog.SetDataOf(10101, std::string("*.txt"));
  // Sends the name line's own command, not OK, so the pattern is applied while the dialog goes on.
  Press(dialog, 10101);
  auto* list = dynamic_cast<tk::FileListBox*>(dialog.FindByCommand(1));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Mask, "*.txt");
  std::vector<std::string> files;
  // Entries that start with '<' are not file names and are left out of the comparison.
  for (auto* node = list->FirstNode.get(); node; node = node->Next.get())
    if (node->Text.front() != '<') files.push_back(node->Text);
  EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.TXT"}));
  // In load mode the line cannot be typed into, and the pattern changes nothing.
  FileDialog load("Daten laden");
  load.BuildContents("", "*.dat");
  auto* line = dynamic_cast<tk::Editor*>(load.FindByCommand(10101));
  // Turns typing off, which is how the line stands in load mode; the list must then keep its old
  // mask.
  line->ToggleEditable();
  load.SetDataOf(10101, std::string("*.txt"));
  Press(load, 10101);
  EXPECT_EQ(dynamic_cast<tk::FileListBox*>(load.FindByCommand(1))->Mask, "*.dat");
}

}  // namespace
}  // namespace vdx::output
