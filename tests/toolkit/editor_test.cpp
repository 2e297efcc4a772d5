/*
 * Drives text editors and a combo box with scripted keys and clicks and checks cells, text,
 * cursor, reported commands and saved files. Editing rules are tested on an editor that stands
 * alone: Make draws it, Type installs a script and runs Edit until it returns, and Grid shows the
 * cells. Focus and click behaviour needs a window, so those tests Add their items, call Show once
 * and then RunScript, and read the commands the application has seen. File tests share one scratch
 * folder, which comes into being with the first call of File.
 */
#include "toolkit/editor.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../web_skips.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "toolkit/combo_box.h"
#include "toolkit/input.h"
#include "ui_fixture.h"

namespace vdx::toolkit {
namespace {

namespace fs = std::filesystem;
using platform::LetterScanCode;

// Scan codes of the letters, handed straight to CommandKey so that block commands run without a
// script.
constexpr std::uint8_t kAltB = 48, kAltE = 18, kAltK = 37, kAltC = 46, kAltI = 23;

// Editors on the screen of a started toolkit, typed into through scripts.
class EditorTest : public UiTest {
 protected:
  // The folder exists only in tests that called File; the others have nothing to remove.
  void TearDown() override {
    if (!scratch.empty()) fs::remove_all(scratch);
    UiTest::TearDown();
  }

  static std::unique_ptr<Editor> Make(int rows, int width) {
    auto editor = std::make_unique<Editor>(10, 10, 300, 200, 0, 7, rows, width, 0, 0);
    editor->Draw();
    return editor;
  }

  // Returns when Edit does. A script needs no leaving key for that, so a test can set the cursor,
  // type, look at the cells and type again.
  void Type(Editor& editor, const std::string& script) {
    Install(script);
    editor.Edit();
  }

  // The grid rows as texts, 0 cells shown as '.' and 255 cells as '~'.
  static std::vector<std::string> Grid(const Editor& editor) {
    std::vector<std::string> rows;
    for (int r = 0; r < editor.MaxRows; ++r) {
      std::string row;
      for (int c = 0; c < editor.LineWidth; ++c) {
        // Cells lie row after row: with LineWidth 5, row 1 column 2 is cell 7. The vector is
        // longer than the grid, so the loops go by MaxRows and LineWidth and not by its size.
        const std::uint8_t cell = editor.Cells[static_cast<std::size_t>(r * editor.LineWidth + c)];
        row += cell == 0 ? '.' : cell == 255 ? '~' : static_cast<char>(cell);
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Writes the bytes unchanged and returns the full path. The process id in the folder's name
  // keeps tests running in parallel apart. The unnamed stream closes at the end of its statement,
  // so the content is on file before the path is handed out.
  std::string File(const std::string& name, const std::string& content) {
    if (scratch.empty()) {
      scratch = fs::path(::testing::TempDir()) / ("vdx_editor_" + std::to_string(::getpid()));
      fs::create_directories(scratch);
    }
    const std::string path = (scratch / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Empty until File is first called, so a test that builds a path from it must have called File
  // before.
  fs::path scratch;
};

TEST_F(EditorTest, InsertWrapsAFullRowAndShiftsOnlyARowWithRoom) {
  auto editor = Make(3, 5);
  editor->SetTextZ("abcdefgh");
  editor->CursorPos = 0;
  Type(*editor, "text X\n");
  // Row 0 was full, so its e moves to the front of row 1, which has room for it.
  EXPECT_EQ(Grid(*editor), (std::vector<std::string>{"Xabcd", "efgh.", "....."}));
  // Cell 6 is row 1, column 1. That row has one free cell left, so fgh moves right and row 2 stays
  // empty.
  editor->CursorPos = 6;
  Type(*editor, "text Y\n");
  EXPECT_EQ(Grid(*editor), (std::vector<std::string>{"Xabcd", "eYfgh", "....."}));
  EXPECT_EQ(editor->TextLength, 10);
  EXPECT_EQ(editor->CursorPos, 7);
  // Overwrite replaces the cell at the cursor.
  editor->InsertMode = 0;
  editor->CursorPos = 0;
  Type(*editor, "text ZZ\n");
  EXPECT_EQ(Grid(*editor)[0], "ZZbcd");
}

TEST_F(EditorTest, EnterSplitsARowAndTheRowsBelowKeepTheirAlignment) {
  auto editor = Make(4, 6);
  editor->SetTextZ("abcXYZ123456");
  editor->CursorPos = 3;
  Type(*editor, "key Enter\n");
  // Enter fills the rest of both halves with spaces, so 123456 moves down by one whole row and
  // stays in its columns.
  EXPECT_EQ(Grid(*editor), (std::vector<std::string>{"abc   ", "XYZ   ", "123456", "......"}));
  EXPECT_EQ(editor->CursorPos, 6);
  // Backspace at the row start joins it to the row above, after its last character.
  Type(*editor, "key Backspace\n");
  // The spaces Enter put in do not count as text: the cursor goes to 3, just after the c, and not
  // to the row's end at 5.
  EXPECT_EQ(editor->CursorPos, 3);
  EXPECT_EQ(Grid(*editor)[0], "abcXYZ");
  // Within a row with room the rest of the row moves left.
  editor->SetTextZ("abc");
  editor->CursorPos = 2;
  Type(*editor, "key Backspace\n");
  EXPECT_EQ(Grid(*editor)[0], "ac....");
  EXPECT_EQ(editor->GetText(), "ac");
}

TEST_F(EditorTest, EnterWithoutRoomEndsEditing) {
  auto editor = Make(2, 4);
  editor->SetTextZ("abcdefg");
  editor->CursorPos = 5;
  // Both rows are in use, so there is no row to split into. The Q would show up in the grid if
  // Edit went on after the refused Enter.
  Type(*editor, "key Enter\ntext Q\n");
  EXPECT_EQ(Grid(*editor), (std::vector<std::string>{"abcd", "efg."}));
  EXPECT_EQ(Event().KeyCode, 13);
}

TEST_F(EditorTest, TypingIntoAFullGridNeverWritesOutsideIt) {
  auto editor = Make(2, 3);
  editor->SetTextZ("abcdef");
  editor->CursorPos = 0;
  Type(*editor, "text XY\n");
  // With no row below to take them, e and f drop off the end.
  EXPECT_EQ(Grid(*editor), (std::vector<std::string>{"XYa", "bcd"}));
  const std::string keys =
      "text " + std::string(40, 'z') +
      "\nkey End\nkey PgDn\nkey Down\ntext ww\nkey Enter\nkey Home\nkey Del\ntext " +
      std::string(10, 'q') +
      "\nkey Alt+I\nkey Alt+C\nkey Alt+E\nkey Backspace\nkey Up\nkey PgUp\nkey Backspace\n";
  Type(*editor, keys);
  // The grid takes 2 * 3 = 6 cells and four more follow it. They start as 0 and must still be 0
  // after all these keys, which shows a write past the last row.
  EXPECT_EQ(editor->Cells.size(), 10u);
  for (std::size_t i = 6; i < editor->Cells.size(); ++i) EXPECT_EQ(editor->Cells[i], 0) << i;
  EXPECT_LE(editor->TextLength, 6);
  EXPECT_GE(editor->CursorPos, 0);
  EXPECT_LE(editor->CursorPos, editor->TextLength);
}

TEST_F(EditorTest, BlocksCopyCutAndInsertThroughTheClipboard) {
  auto editor = Make(3, 20);
  editor->SetTextZ("hello world");
  // Alt+C without a block end does nothing.
  editor->CursorPos = 2;
  editor->CommandKey(kAltB);
  editor->CommandKey(kAltC);
  EXPECT_EQ(editor->GetText(), "hello world");
  // A block marked backwards is exchanged.
  editor->CursorPos = 8;
  editor->CommandKey(kAltB);
  editor->CursorPos = 2;
  editor->CommandKey(kAltE);
  // The ends were marked as 8 and then 2, and are stored in rising order.
  EXPECT_EQ(editor->BlockStart, 2);
  EXPECT_EQ(editor->BlockEnd, 8);
  editor->CommandKey(kAltK);
  auto* clip = ToolkitClipboard();
  ASSERT_NE(clip, nullptr);
  // Both ends belong to the block: cells 2 to 8 are seven characters. Alt+K only copies, so the
  // text is still whole for the cut that follows.
  EXPECT_EQ(std::string(clip->TextBlock.begin(), clip->TextBlock.end()), "llo wor");
  editor->CursorPos = 8;
  editor->CommandKey(kAltC);
  // Cutting cells 2 to 8 leaves "he" and "ld". The cursor goes to the start of the gap, which is
  // why the insert below restores the text without moving it.
  EXPECT_EQ(editor->GetText(), "held");
  EXPECT_EQ(editor->BlockStart, -1);
  EXPECT_EQ(editor->CursorPos, 2);
  editor->CommandKey(kAltI);
  EXPECT_EQ(editor->GetText(), "hello world");
}

TEST_F(EditorTest, TabMovesTheFocusOnShiftTabBackAndEscKeepsIt) {
  auto* first = Add(std::make_unique<Editor>(10, 10, 200, 24, 0, 1, 1, 40, 0, 0));
  auto* second = Add(std::make_unique<Editor>(10, 40, 200, 54, 0, 2, 1, 40, 0, 0));
  Show();
  // The focus starts on the second editor, so finding it on the first after Esc shows that the
  // click moved it and Esc left it there.
  main->SelectItem(main->Children().IndexOf(second), true);
  RunScript("click " + At(50, 17) + "\nwait 300\ntext a b  c\nkey Backspace\nkey Esc\n");
  EXPECT_EQ(main->CurrentItem(), first);
  EXPECT_EQ(first->GetText(), "a b  ");
  RunScript("click " + At(50, 17) + "\nwait 300\ntext c\nkey Tab\n");
  EXPECT_EQ(main->CurrentItem(), second);
  EXPECT_EQ(first->GetText(), "a b  c");
  RunScript("click " + At(50, 47) + "\nwait 300\ntext d\nkey Shift+Tab\n");
  EXPECT_EQ(main->CurrentItem(), first);
  EXPECT_EQ(second->GetText(), "d");
  // One command for each of the three edits. Focus arriving through Tab adds none, or a 2 would
  // come earlier.
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{1, 1, 2}));
}

TEST_F(EditorTest, KeysTypedStraightAfterAClickOrAfterLeavingTheFieldAllCount) {
  auto* editor = Add(std::make_unique<Editor>(10, 10, 200, 24, 0, 1, 1, 40, 0, 0));
  Add(std::make_unique<Button>(10, 100, 90, 120, LetterScanCode('W'), 5, "{W}eiter"));
  editor->SetText("abc");
  Show();
  for (const char* leave : {"Enter", "Tab", "Esc"}) {
    // Each round compares the full command list, so the commands of the round before must go.
    app->seen.clear();
    // No wait follows the click or the leaving key: keys already queued must reach the editor and
    // then, through Alt+W, the button.
    RunScript("click " + At(50, 17) + "\nkey Home\ntext x\nkey " + leave + "\nkey Alt+W\n");
    EXPECT_EQ(editor->GetText(), "xabc") << leave;
    EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{1, 5})) << leave;
    editor->SetText("abc");
  }
}

TEST_F(EditorTest, AClickOutsideEndsEditingAndReachesTheWindow) {
  auto* editor = Add(std::make_unique<Editor>(10, 10, 200, 24, 0, 1, 1, 40, 0, 0));
  Add(std::make_unique<Button>(10, 100, 90, 120, 0, 5, "Weiter"));
  Show();
  RunScript("click " + At(50, 17) + "\nwait 300\ntext ab\nwait 100\nclick " + At(40, 110) + "\n");
  EXPECT_EQ(editor->GetText(), "ab");
  // The 5 shows that the click which ended editing was passed on to the button and not used up.
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{1, 5}));
}

// The button stays down for 600 ms, and still only one command comes and the letters go into one
// edit.
TEST_F(EditorTest, AHeldClickOpensTheEditorOnce) {
  auto* editor = Add(std::make_unique<Editor>(10, 10, 200, 24, 0, 1, 1, 40, 0, 0));
  Show();
  RunScript("press " + At(50, 17) + "\nwait 600\nrelease\nwait 100\ntext ab\nkey Esc\n");
  EXPECT_EQ(editor->GetText(), "ab");
  EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{1});
}

TEST_F(EditorTest, TemplateZeroZeroTakesDigitsFirst) {
  auto editor = Make(1, 10);
  editor->SetValidator(1, 5, "00", Validator::Codes(32, 255));
  EXPECT_EQ(editor->Check->Low, 0);
  Type(*editor, "text 1a2b.\n");
  // The a is refused because the second place still wants a digit. The b and the point come after
  // both digits and lie within codes 32 to 255.
  EXPECT_EQ(editor->GetText(), "12b.");
  Validator range;
  range.SetRange(1, 50);
  const std::vector<std::uint8_t> text = {'4', '.', '5', 0};
  // In place of the 4, a 7 gives 7.5, which is within 1 to 50. At position 3 a second point is
  // refused, while a 1 gives 4.51. Further down, 99 with a 1 after it gives 991, which is too
  // large.
  EXPECT_TRUE(range.IsValid(text, 0, '7'));
  EXPECT_FALSE(range.IsValid(text, 3, '.'));
  EXPECT_FALSE(range.IsValid(text, 1, 'x'));
  EXPECT_TRUE(range.IsValid(text, 3, '1'));
  const std::vector<std::uint8_t> big = {'9', '9', 0};
  EXPECT_FALSE(range.IsValid(big, 2, '1'));
}

TEST_F(EditorTest, FilesLoadCutFilledAndSaveBackTheSame) {
  auto editor = Make(10, 8);
  // The literal is broken after \xE1 because a hex escape takes in every hex digit that follows,
  // and the next letter is an e.
  const std::string text =
      "erste\n\nGr\x94\xE1"
      "e  \nzu lange Zeile\n";
  editor->LoadFile(File("a.txt", text));
  EXPECT_EQ(Grid(*editor)[0], "erste~~~");
  EXPECT_EQ(Grid(*editor)[1], "~~~~~~~~");
  EXPECT_EQ(Grid(*editor)[2],
            "Gr\x94\xE1"
            "e  ~");
  EXPECT_EQ(Grid(*editor)[3], "zu lange");
  EXPECT_EQ(editor->TextLength, 4 * 8 - 1);
  EXPECT_EQ(editor->SaveFile(File("b.txt", "")), 0);
  // Saving drops the filler and also the trailing spaces of the third line. What was cut from the
  // fourth line at loading is gone.
  EXPECT_EQ(Read((scratch / "b.txt").string()),
            "erste\n\nGr\x94\xE1"
            "e\nzu lange\n");
  // Saved again after loading what was saved: the same file.
  editor->LoadFile((scratch / "b.txt").string());
  EXPECT_EQ(editor->SaveFile((scratch / "c.txt").string()), 0);
  EXPECT_EQ(Read((scratch / "c.txt").string()), Read((scratch / "b.txt").string()));
  // CR LF lines stay CR LF.
  editor->LoadFile(File("d.txt", "eins\r\nzwei\r\n"));
  EXPECT_EQ(editor->SaveFile((scratch / "e.txt").string()), 0);
  EXPECT_EQ(Read((scratch / "e.txt").string()), "eins\r\nzwei\r\n");
  // The folder "fehlt" does not exist, so the file cannot be created and an error must come back.
  EXPECT_NE(editor->SaveFile((scratch / "fehlt" / "x.txt").string()), 0);
}

// A pipe without a writer would keep an ordinary reader waiting; the alarm ends the test
// instead of hanging it if that comes back.
TEST_F(EditorTest, APipeLoadsAsNoFileWithoutWaiting) {
  VDX_NEEDS_FIFOS();
  auto editor = Make(4, 8);
  // Loading a real file first gives the editor text, so the empty result below shows that the pipe
  // cleared it.
  editor->LoadFile(File("a.txt", "alt\n"));
  const std::string pipe = (scratch / "rohr.txt").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ::alarm(10);
  editor->LoadFile(pipe);
  ::alarm(0);
  EXPECT_EQ(editor->GetText(), "");
}

TEST_F(EditorTest, AFileLoadedAndSavedAgainKeepsItsRows) {
  // A row that fills its width has no filler. A CR is dropped only as part of a CR LF ending:
  // within a line, or at the end of a file without LF, it stays as a character.
  const struct {
    int width;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {1, "a\nb\nc\n", {"a", "b", "c"}},
      {8, "a\rb\nc\n", {"a\rb~~~~~", "c~~~~~~~"}},
      {8, "x\nab\r", {"x~~~~~~~", "ab\r~~~~~"}},
      {8, "x\nab\r\n", {"x~~~~~~~", "ab~~~~~~"}},
      // Not UTF-8 only after its cut: the kept bytes would read as UTF-8.
      {5, "eGr\xD0\x94\xE1\n", {"eGr\xD0\x94"}},
  };
  for (const auto& c : cases) {
    auto editor = Make(4, c.width);
    editor->LoadFile(File("in.txt", c.text));
    const auto rows = Grid(*editor);
    // Only the rows a case names are compared here; the check after reloading covers the whole
    // grid.
    EXPECT_EQ(std::vector<std::string>(rows.begin(),
                                       rows.begin() + static_cast<std::ptrdiff_t>(c.rows.size())),
              c.rows)
        << c.text;
    ASSERT_EQ(editor->SaveFile((scratch / "once.txt").string()), 0);
    editor->LoadFile((scratch / "once.txt").string());
    EXPECT_EQ(Grid(*editor), rows) << c.text;
    ASSERT_EQ(editor->SaveFile((scratch / "twice.txt").string()), 0);
    // Compared with the first save and not with the input, which differs where a line was cut.
    EXPECT_EQ(Read((scratch / "twice.txt").string()), Read((scratch / "once.txt").string()));
  }
}

TEST_F(EditorTest, AFailedSaveLeavesTheOldFile) {
  VDX_NEEDS_FILE_SIZE_LIMIT();
  auto editor = Make(4, 40);
  editor->SetTextZ(std::string(100, 'x'));
  const std::string old = File("alt.txt", "alt\n");
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error that SaveFile can report.
  const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Ten bytes are too few for the 100 characters, so the save fails. Only the soft limit is
  // lowered, since an unprivileged process can raise that again.
  small.rlim_cur = 10;
  setrlimit(RLIMIT_FSIZE, &small);
  const int error = editor->SaveFile(old);
  // Limit and signal are put back before the checks, as they hold for the whole process and would
  // hit later writes too.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, ignored);
  EXPECT_NE(error, 0);
  EXPECT_EQ(Read(old), "alt\n");
}

TEST_F(EditorTest, Utf8FilesLoadAsCodePage437AndSaveAsUtf8) {
  auto editor = Make(4, 20);
  editor->LoadFile(File("u.txt",
                        "Gr\xC3\xB6\xC3\x9F"
                        "e \xC2\xB1 1\n"));
  // Each two-byte sequence becomes one cell: C3 B6 is 94, C3 9F is E1 and C2 B1 is F1, so 12 bytes
  // fill 9 cells.
  EXPECT_EQ(Grid(*editor)[0].substr(0, 9),
            "Gr\x94\xE1"
            "e \xF1 1");
  EXPECT_EQ(editor->SaveFile((scratch / "v.txt").string()), 0);
  EXPECT_EQ(Read((scratch / "v.txt").string()),
            "Gr\xC3\xB6\xC3\x9F"
            "e \xC2\xB1 1\n");
}

TEST_F(EditorTest, HostileFilesLoadWithoutHarm) {
  auto editor = Make(3, 4);
  std::string binary;
  // As 37 is odd, each run of 256 steps goes through every byte value once, zero, CR and LF
  // included.
  for (int i = 0; i < 600; ++i) binary += static_cast<char>((i * 37) % 256);
  editor->LoadFile(File("bin", binary));
  EXPECT_LE(editor->TextLength, 11);
  for (std::size_t i = 12; i < editor->Cells.size(); ++i) EXPECT_EQ(editor->Cells[i], 0);
  // A 0 cell stands for the end of the text, so zero bytes from the file must not get into the 3 *
  // 4 cells as they are.
  for (int i = 0; i < 12; ++i) EXPECT_NE(editor->Cells[static_cast<std::size_t>(i)], 0);
  editor->LoadFile((scratch / "fehlt.txt").string());
  EXPECT_EQ(editor->TextLength, 0);
  EXPECT_EQ(Grid(*editor)[0], "....");
  editor->LoadFile(File("leer", ""));
  EXPECT_EQ(editor->TextLength, 0);
}

TEST_F(EditorTest, PrintRowsGoesToThePrinterSpool) {
  auto editor = Make(4, 5);
  editor->SetTextZ("abcdefghij");
  const std::string spool = File("lpt1.prn", "");
  platform::SetSpoolTarget(1, {spool, {}});
  // Rows 0 to 3 are asked for but only two hold text, and the empty ones print nothing.
  EXPECT_EQ(editor->PrintRows(0, 3), 0);
  platform::ResetSpoolTargets();
  EXPECT_EQ(Read(spool), "abcde\r\nfghij\r\n");
}

TEST_F(EditorTest, FindSetTextAndGetText) {
  auto editor = Make(5, 10);
  editor->SetTextZ(std::string("eins      zwei      drei") + '\0' + "vier");
  // Text ends at the zero byte: "vier" is not taken over, and Find does not see it below.
  EXPECT_EQ(editor->TextLength, 24);
  EXPECT_EQ(editor->Find("ei", 0), 0);
  // The match in "zwei" is at cell 12, but the result is 10, the start of its row.
  EXPECT_EQ(editor->Find("ei", 10), 10);
  EXPECT_EQ(editor->Find("drei", 0), 20);
  EXPECT_EQ(editor->Find("vier", 0), -1);
  EXPECT_EQ(editor->Find("", 0), -1);
  editor->SetText(std::string(300, 'x'));
  // SetText fills one row only, 10 of the 50 cells, whereas SetTextZ above ran over three.
  EXPECT_EQ(editor->GetText(), std::string(10, 'x'));
  EXPECT_EQ(editor->TextLength, 10);
  DataRecord record = std::string("neu");
  editor->SetData(record);
  editor->GetData(record);
  EXPECT_EQ(std::get<std::string>(record), "neu");
}

}  // namespace
}  // namespace vdx::toolkit

namespace vdx::toolkit {
namespace {

class ComboBoxTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    const std::vector<std::string> texts = {"sin(x)", "cos(x)", "tan(x)"};
    combo = Add(std::make_unique<ComboBox>(10, 10, 200, 0, 1, 40, NewStringList(texts, 0, 2, 40)));
    Show();
  }
  ComboBox* combo = nullptr;
};

TEST_F(ComboBoxTest, AChosenEntryBecomesTheText) {
  EXPECT_EQ(combo->SideButton->X1, 186);
  EXPECT_EQ(combo->DropList->Y1, 26);
  EXPECT_EQ(combo->DropList->CommandNo, command::kComboChosen);
  // Keeps a column of pixels from the area the list drops over, to show that closing the list
  // brings back what was there.
  std::vector<int> before;
  for (int y = kClientY + 30; y < kClientY + 170; ++y) before.push_back(Pixel(kClientX + 50, y));
  // The first click hits the side button, which spans 186 to 200; the second hits the second entry
  // of the dropped list.
  RunScript("click " + At(193, 17) + "\nwait 300\nclick " + At(50, 44) + "\n");
  EXPECT_EQ(combo->GetText(), "cos(x)");
  // The list's own kComboChosen is not among the commands: the application sees only the combo
  // box's 1.
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{1}));
  std::vector<int> after;
  for (int y = kClientY + 30; y < kClientY + 170; ++y) after.push_back(Pixel(kClientX + 50, y));
  EXPECT_EQ(after, before);
}

TEST_F(ComboBoxTest, DownWhileEditingDropsTheListAndAKeyClosesIt) {
  // Entries are 10 pixels apart, so y 54 is the third, one below the cos(x) at 44. It replaces the
  // typed x as well.
  RunScript("click " + At(50, 17) + "\nwait 300\ntext x\nkey Down\nwait 300\nclick " + At(50, 54) +
            "\nwait 300\nkey Esc\n");
  EXPECT_EQ(combo->GetText(), "tan(x)");
  Windowing().FreeMemory = 0;
  // The same button is clicked with FreeMemory at 0, and Esc must leave the text as it was.
  RunScript("click " + At(193, 17) + "\nwait 300\nkey Esc\n");
  EXPECT_EQ(combo->GetText(), "tan(x)");
}

}  // namespace
}  // namespace vdx::toolkit
