/*
 * Checks file name completion, resolution rounding and the printer, search and file dialogs. For
 * the dialogs there is mostly no event loop: a test fills the lines through SetDataOf, puts a
 * command into the shared toolkit event and calls CommandHook itself. The outcome is then read
 * from that event, from the dialog's Result or from the printer settings. The printer settings and
 * formula::MathError outlive a dialog, so tests that depend on their start values reset them
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../web_skips.h"
#include "app/dialogs/file_dialog.h"
#include "app/dialogs/printer_dialog.h"
#include "app/dialogs/search_dialog.h"
#include "formula/state.h"
#include "output/file_names.h"
#include "output/output_fixture.h"
#include "output/printer_settings.h"
#include "toolkit/editor.h"
#include "toolkit/file_list.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {
namespace {

namespace fs = std::filesystem;
namespace tk = toolkit;
using output::CompleteFileName;
using output::OutputTest;
using output::Printer;
using output::PrinterPort;
using output::ResetPrinterSettings;

// The ü of grün keeps its case, and so do the folders. An extension already typed is replaced, so
// bild.txt with .PCX becomes BILD.PCX, and a lone final dot counts as an empty extension. The dot
// in Ordner.x belongs to a folder and must not be cut there.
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

// A number is rounded up to the next of 75, 100, 150 and 300, and what lies above 150 gives 300:
// 76 becomes 100, 151 becomes 300. 65531 is -5 in 16 unsigned bits (65536 - 5), so a negative
// entry ends at 300 too.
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

TEST(FileDialog, DriveButtonsStandFiveToARow) {
  // Columns are 28 pixels apart: index 3 starts at 220 + 3 * 28 = 304, and index 5 is back at 220
  // in the next row.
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
  // The hook runs before Press returns and leaves CommandInfo and ChosenText in the event for the
  // test to read. EndModal is cleared so that a dialog which closed does not leave the flag set
  // for the next press.
  void Press(tk::Window& dialog, std::uint16_t command) {
    tk::Event().Command = command;
    dialog.CommandHook();
    tk::Event().EndModal = false;
  }
};

// Each pass starts from reset settings, so the 0.9 expected for "abc" is the default that
// unreadable text leaves in place. An empty resolution counts as 0 and gives 75, while "-5" wraps
// to 65531 and gives 300.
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
    ResetPrinterSettings();
    PrinterDialog dialog;
    dialog.SetDataOf(10, std::string(c.stretch));
    dialog.SetDataOf(12, std::string(c.resolution));
    Press(dialog, tk::command::kOk);
    EXPECT_EQ(tk::Event().CommandInfo, 1);
    EXPECT_EQ(Printer().StretchX, formula::Real6(c.stretchX));
    EXPECT_EQ(Printer().Resolution, c.dpi);
  }
}

TEST_F(DialogTest, AStretchTheHardcopyCannotLayOutIsAnInputErrorAndKeepsTheOldFactor) {
  for (const char* stretch : {"0", "-1", "10.5", "1e9"}) {
    SCOPED_TRACE(stretch);
    ResetPrinterSettings();
    // The flag is global and still set after a refused factor; without clearing it, the check
    // below could pass on the error of the pass before.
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

// Command 7 alone switches the port, before an Ok, and the cancel does not take that back. A
// cancel reports 0 in CommandInfo; the Ok after it reports 3, with entry 6 set in view 1, where
// the printer dialog with untouched choices reports 1.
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

TEST_F(DialogTest, TheSearchDialogLeavesTheKeywordOrNothing) {
  SearchDialog dialog;
  dialog.SetDataOf(10101, std::string("Graph"));
  Press(dialog, tk::command::kOk);
  EXPECT_EQ(tk::Event().ChosenText, "Graph");
  Press(dialog, tk::command::kCancel);
  EXPECT_EQ(tk::Event().ChosenText, "");
}

// An accepted name is put behind the folder and turned from code page 437 into UTF-8: byte 8E is
// Ä, which becomes C3 84. Wildcards, a path, blanks and a leading dot give an empty result.
TEST_F(DialogTest, TheFileDialogRefusesNamesItCannotTakeAsTheyStandAndStaysOpen) {
  struct Case {
    const char* typed;  // code page 437
    const char* result;
  };
  for (const Case& c : {Case{"test.dat", "dir/test.dat"}, Case{"\x8Erger", "dir/\xC3\x84rger"},
                        Case{"*.txt", ""}, Case{"a?.dat", ""}, Case{"../x.dat", ""},
                        // typed with a euro sign, which code page 437 lacks
                        Case{"?uro", ""}, Case{"", ""}, Case{"   ", ""}, Case{".geheim", ""}}) {
    SCOPED_TRACE(c.typed);
    FileDialog dialog("Daten speichern");
    dialog.BuildContents("dir/", "*.dat");
    // Open starts as false, so without this line a refused name would look as if it had closed the
    // dialog.
    dialog.Open = true;
    dialog.SetDataOf(10101, std::string(c.typed));
    Press(dialog, tk::command::kOk);
    EXPECT_EQ(tk::Event().Command, 0);
    EXPECT_EQ(dialog.Result(), c.result);
    EXPECT_EQ(dialog.Open, *c.result == '\0');
  }
}

class FileDialogTest : public DialogTest {
 protected:
  // Clicks the list's entry shown as text and hands the dialog the list's command.
  void Choose(FileDialog& dialog, std::string_view text) {
    auto* list = dynamic_cast<tk::FileListBox*>(dialog.FindByCommand(1));
    ASSERT_NE(list, nullptr);
    int row = 0;
    for (auto* n = list->FirstNode.get(); n && n->Text != text; n = n->Next.get()) ++row;
    ASSERT_LT(row, list->Count) << text;
    tk::Event().MouseButtons = 1;
    tk::Event().MouseX = list->InX1 + 10;
    // Rows are 10 pixels high below a 3-pixel margin, so row 2 is hit at InY1 + 23.
    tk::Event().MouseY = list->InY1 + 3 + 10 * row;
    list->ClickEntry();
    Press(dialog, 1);
  }
  std::string Line(FileDialog& dialog, std::uint16_t command) {
    tk::DataRecord text;
    dialog.GetDataOf(command, text);
    return std::get<std::string>(text);
  }
};

// A name chosen from the list is what is on the disk, however code page 437 shows it, and a
// file named like a folder entry is a file.
TEST_F(FileDialogTest, AChosenFileIsTakenByItsRealName) {
  VDX_NEEDS_BYTE_FILE_NAMES();
  const std::string folder = folder_.string() + "/";
  for (const char* file : {"<X>.dat", "\xE2\x82\xACuro.dat", "\xE4rger.dat"})
    std::ofstream(folder + file) << "x";
  for (auto [shown, onDisk] : {std::pair{"<X>.dat", "<X>.dat"},
                               {"?uro.dat", "\xE2\x82\xACuro.dat"},
                               {"?rger.dat", "\xE4rger.dat"}}) {
    SCOPED_TRACE(shown);
    FileDialog dialog("Daten laden");
    dialog.BuildContents(folder, "*.dat");
    Choose(dialog, shown);
    // The line shows only the replaced form, so the dialog has to remember the chosen entry:
    // ?rger.dat alone could not lead back to the name with byte E4.
    EXPECT_EQ(Line(dialog, 10101), shown);
    Press(dialog, tk::command::kOk);
    EXPECT_EQ(dialog.Result(), folder + onDisk);
  }
  // Typed over, the name is a typed one again.
  FileDialog dialog("Daten speichern");
  dialog.BuildContents(folder, "*.dat");
  dialog.Open = true;
  Choose(dialog, "?uro.dat");
  // The edit drops the remembered entry. The question mark is then an ordinary wildcard, and the
  // name is refused.
  dialog.SetDataOf(10101, std::string("?uro2.dat"));
  Press(dialog, tk::command::kOk);
  EXPECT_EQ(dialog.Result(), "");
  EXPECT_TRUE(dialog.Open);
}

// Nothing is cut: a long name in a 35-character folder, and a folder nested beyond 255
// characters, whose end the path line shows.
TEST_F(FileDialogTest, LongNamesAndFoldersAreKeptWhole) {
  const std::string name(240, 'n');
  FileDialog near("Daten speichern");
  near.BuildContents("/tmp/ein/ordner/von/35/zeichen/lang/", "*.dat");
  near.SetDataOf(10101, name);
  Press(near, tk::command::kOk);
  EXPECT_EQ(near.Result(), "/tmp/ein/ordner/von/35/zeichen/lang/" + name);

  std::string deep = folder_.string() + "/";
  while (deep.size() < 300) deep += std::string(30, 'o') + "/";
  deep += "ziel/";
  fs::create_directories(deep + "unten");
  FileDialog far("Daten speichern");
  far.BuildContents(deep, "*.dat");
  EXPECT_TRUE(Line(far, 4).ends_with("/ziel/"));
  Choose(far, "<unten>");
  EXPECT_TRUE(Line(far, 4).ends_with("/ziel/unten/"));
  EXPECT_EQ(Line(far, 4).size(), 255u);
  far.SetDataOf(10101, std::string("klasse"));
  Press(far, tk::command::kOk);
  // Result adds no extension and leaves the case of the name alone; CompleteFileName is the
  // function that does both.
  EXPECT_EQ(far.Result(), deep + "unten/klasse");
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

// Handing the dialog the name line's own command makes a pattern in that line the list's new mask.
// Matching ignores case, so *.txt finds b.TXT as well.
TEST_F(DialogTest, APatternTypedInSaveModeListsItsFiles) {
  for (const char* name : {"a.txt", "b.TXT", "c.dat"}) std::ofstream(name) << "x";
  FileDialog dialog("Daten speichern");
  dialog.BuildContents("", "*.dat");
  dialog.SetDataOf(10101, std::string("*.txt"));
  Press(dialog, 10101);
  auto* list = dynamic_cast<tk::FileListBox*>(dialog.FindByCommand(1));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Mask, "*.txt");
  std::vector<std::string> files;
  for (auto* node = list->FirstNode.get(); node; node = node->Next.get())
    if (node->Text.front() != '<') files.push_back(node->Text);
  EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.TXT"}));
  // In load mode the line cannot be typed into, and the pattern changes nothing.
  FileDialog load("Daten laden");
  load.BuildContents("", "*.dat");
  auto* line = dynamic_cast<tk::Editor*>(load.FindByCommand(10101));
  line->ToggleEditable();
  load.SetDataOf(10101, std::string("*.txt"));
  Press(load, 10101);
  EXPECT_EQ(dynamic_cast<tk::FileListBox*>(load.FindByCommand(1))->Mask, "*.dat");
}

}  // namespace
}  // namespace vdx::app
