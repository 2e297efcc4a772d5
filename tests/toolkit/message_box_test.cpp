/*
 * Tests two pieces of the toolkit: a message box that covers part of a window and restores it, and
 * a file list that walks real folders. Boxes are drawn first and then run over a script until a
 * button ends them, with the result in the shared Event(). File lists are clicked entry by entry,
 * which either changes Path or chooses a file. Texts are shown in code page 437, while Path and
 * ChosenFile() keep the names as they are on the disk.
 */
#include "toolkit/message_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../web_skips.h"
#include "platform/codepage.h"
#include "toolkit/file_list.h"
#include "toolkit/input.h"
#include "ui_fixture.h"

namespace vdx::toolkit {
namespace {

namespace fs = std::filesystem;

// A message box over a button of the main window.
class MessageBoxTest : public UiTest {
 protected:
  // The button reaches from 150 to 250 and the box starts at 160, so the box covers part of the
  // button as well as bare window. Both have to come back.
  void SetUp() override {
    UiTest::SetUp();
    Add(std::make_unique<Button>(200, 150, 400, 250, 0, 1, "darunter"));
    Show();
  }

  // buttons is a set of flags: 3 asks for OK and Cancel, 0 for none.
  std::unique_ptr<MessageBox> Box(std::uint8_t buttons) {
    return std::make_unique<MessageBox>(
        180, 160, 460, 300, std::make_unique<Label>(200, 200, 0, 0, 1, 0, 0, "Achtung"), buttons);
  }

  // Takes in at least ten pixels around the box on each side, so traces left outside its bounds
  // are noticed too.
  static std::vector<int> BoxArea() {
    std::vector<int> pixels;
    for (int y = 150; y <= 310; ++y) {
      for (int x = 170; x <= 480; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }

  // Shows the box and runs it over the script.
  std::uint16_t Run(MessageBox& box, const std::string& script) {
    box.Draw();
    Install(script);
    box.Press();
    EXPECT_EQ(Event().Command, Event().PendingCommand);
    return Event().PendingCommand;
  }
};

// The middle is 320: OK ends at 318 and Cancel begins at 322. A button alone runs from 185 to 455,
// five pixels inside the box.
TEST_F(MessageBoxTest, ButtonsLieSideBySideOrSpanTheBox) {
  auto both = Box(3);
  EXPECT_EQ(both->OkButton->X2, (180 + 460) / 2 - 2);
  EXPECT_EQ(both->CancelButton->X1, (180 + 460) / 2 + 2);
  auto cancel = Box(box_buttons::kCancel);
  EXPECT_EQ(cancel->OkButton, nullptr);
  EXPECT_EQ(cancel->CancelButton->X1, 185);
  EXPECT_EQ(cancel->CancelButton->X2, 455);
  EXPECT_TRUE(cancel->Fixed && cancel->CancelButton->Fixed && cancel->Body->Fixed);
}

// One box is used twice, so closing must leave it fit to be drawn again. The click at x = 400
// falls in the right half, on Cancel.
TEST_F(MessageBoxTest, OkAndCancelByKeyOrClickAndTheScreenComesBack) {
  const auto before = BoxArea();
  auto box = Box(3);
  EXPECT_EQ(Run(*box, "key Alt+O\n"), command::kOk);
  EXPECT_EQ(BoxArea(), before);
  EXPECT_EQ(Run(*box, "click 400 287\n"), command::kCancel);
  EXPECT_EQ(BoxArea(), before);
}

TEST_F(MessageBoxTest, ABoxWithOnlyCancelEndsOnlyByCancel) {
  auto box = Box(box_buttons::kCancel);
  EXPECT_EQ(Run(*box, "key Alt+O\nkey Enter\nclick 300 200\nclick 10 10\nkey Alt+C\n"),
            command::kCancel);
  // The result alone would not tell which step closed the box. That the script was used up shows
  // that the earlier keys and clicks did not.
  EXPECT_TRUE(backend->Finished());
}

TEST_F(MessageBoxTest, WithoutMemoryForTheBackgroundClosingRedrawsAllWindows) {
  const auto before = BoxArea();
  // Must be set before Draw, which is where the background would be saved. An empty Behind shows
  // that it was not, and closing has to repaint instead.
  Windowing().FreeMemory = 1000;
  auto box = Box(box_buttons::kOk);
  box->Draw();
  EXPECT_TRUE(box->Behind.empty());
  Install("key Alt+O\n");
  box->Press();
  EXPECT_EQ(Event().PendingCommand, command::kOk);
  EXPECT_EQ(BoxArea(), before);
}

// With no button to wait for, Press returns command 0 and leaves the picture standing. The title
// bar pixel proves that; only Erase brings the background back.
TEST_F(MessageBoxTest, ABoxWithoutButtonsReturnsAtOnceAndStaysUntilErased) {
  const auto before = BoxArea();
  auto box = Box(0);
  EXPECT_EQ(Run(*box, "key Esc\n"), 0);
  EXPECT_EQ(Pixel(190, 170), SchemeColor(scheme::kWinTitleBar));
  box->Erase();
  EXPECT_EQ(BoxArea(), before);
}

// A directory tree of its own, removed afterwards.
class FileListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The process number keeps test runs at the same time apart, and remove_all clears what an
    // earlier run with that number may have left.
    root = fs::path(::testing::TempDir()) / ("vdx_files_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* dir : {"sub_b", "sub_a", "leer", "\xC3\x84rger"}) {
      fs::create_directories(root / dir);
    }
    for (const char* file : {"zeta.txt", "alpha.txt", "M\xC3\xBCller.txt", "sub_a/innen.txt",
                             "\xC3\x84rger/drin.txt", "bild.pcx"}) {
      std::ofstream(root / file) << "x";
    }
    base = root.string() + "/";
  }
  void TearDown() override {
    fs::remove_all(root);
    UiTest::TearDown();
  }

  static std::vector<std::string> Texts(const FileListBox& list) {
    std::vector<std::string> texts;
    for (const StringNode* n = list.FirstNode.get(); n; n = n->Next.get()) texts.push_back(n->Text);
    return texts;
  }

  // Finds the row by the shown text and calls ClickEntry directly. VOffset and TopNode are both
  // set back to the start, because the row is counted from the first entry and the two must agree.
  // Opening a folder changes the entries, so the search starts afresh on each call.
  static void Click(FileListBox& list, std::string_view text) {
    int row = 0;
    for (const StringNode* n = list.FirstNode.get(); n && n->Text != text; n = n->Next.get()) ++row;
    ASSERT_LT(row, list.Count) << text;
    list.VOffset = 0;
    list.TopNode = list.FirstNode.get();
    Event().MouseButtons = 1;
    Event().MouseX = list.InX1 + 10;
    Event().MouseY = list.InY1 + 3 + 10 * row;
    list.ClickEntry();
  }

  std::unique_ptr<FileListBox> List(const std::string& path, const std::string& mask = "*.*") {
    return std::make_unique<FileListBox>(0, 0, 300, 400, 5, false, false, bars::kVertical, 0, path,
                                         mask);
  }

  fs::path root;
  std::string base;
};

// Order is by character code: capital M comes before the small letters, and the code 8E puts that
// folder behind the plain ones. The mask ignores case and applies to files only, leaving five
// folder entries and one file.
TEST_F(FileListTest, DirectoriesFirstThenFilesSortedByName) {
  auto list = List(base);
  EXPECT_EQ(Texts(*list),
            (std::vector<std::string>{"<..>", "<leer>", "<sub_a>", "<sub_b>", "<\x8Erger>",
                                      "M\x81ller.txt", "alpha.txt", "bild.pcx", "zeta.txt"}));
  EXPECT_EQ(list->Count, 9);
  auto masked = List(base, "*.PCX");
  EXPECT_EQ(Texts(*masked).back(), "bild.pcx");
  EXPECT_EQ(masked->Count, 6);
}

TEST_F(FileListTest, WalkingDownAndUpChangesThePath) {
  auto list = List(base);
  Click(*list, "<sub_a>");
  EXPECT_EQ(list->Path, base + "sub_a/");
  EXPECT_EQ(Event().ChosenText, "");
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"<..>", "innen.txt"}));
  Click(*list, "<..>");
  EXPECT_EQ(list->Path, base);
  // A directory with an umlaut opens, and so does its file's name.
  Click(*list, "<\x8Erger>");
  EXPECT_EQ(list->Path, base + "\xC3\x84rger/");
  Click(*list, "drin.txt");
  EXPECT_EQ(Event().ChosenText, "drin.txt");
  Click(*list, "<..>");
  Click(*list, "M\x81ller.txt");
  EXPECT_EQ(Event().ChosenText, "M\x81ller.txt");
  // ChosenText holds the code page 437 form, which does not name the file on disk; ChosenFile()
  // does.
  EXPECT_TRUE(fs::exists(list->Path + list->ChosenFile()));
}

// What is on the disk is listed as what it is: a file named like a folder entry stays a
// file, and a name code page 437 cannot show (a euro sign, bytes that are no UTF-8) is
// listed with "?" and chosen by its real name.
TEST_F(FileListTest, EveryFileIsListedAsWhatItIsAndChosenByItsRealName) {
  VDX_NEEDS_BYTE_FILE_NAMES();
  for (const char* file : {"<X>.dat", "\xE2\x82\xACuro.dat", "\xE4rger.dat"})
    std::ofstream(root / "leer" / file) << "x";
  auto list = List(base + "leer/", "*.dat");
  // Sorted by the shown text, not the real name: by bytes, E2 would come before E4 and put the
  // euro file first. Its three bytes become a single question mark.
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"<..>", "<X>.dat", "?rger.dat", "?uro.dat"}));
  for (auto [shown, onDisk] : {std::pair{"<X>.dat", "<X>.dat"},
                               {"?uro.dat", "\xE2\x82\xACuro.dat"},
                               {"?rger.dat", "\xE4rger.dat"}}) {
    Click(*list, shown);
    // An unchanged path shows that <X>.dat was not taken for a folder.
    EXPECT_EQ(list->Path, base + "leer/") << shown;
    EXPECT_EQ(Event().ChosenText, shown);
    EXPECT_EQ(list->ChosenFile(), onDisk);
  }
  Click(*list, "<..>");
  EXPECT_EQ(list->ChosenFile(), "");
}

// The path is never cut: a folder nested far beyond 255 characters is listed and walked.
TEST_F(FileListTest, AFolderBeyond255CharactersIsListedAndWalked) {
  // Each part adds 41 characters, so no single name is long; only the whole path passes 255.
  std::string deep = base;
  while (deep.size() < 400) deep += std::string(40, 'o') + "/";
  fs::create_directories(deep + "unten");
  std::ofstream(deep + "lang.dat") << "x";
  auto list = List(deep, "*.dat");
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"<..>", "<unten>", "lang.dat"}));
  Click(*list, "<unten>");
  EXPECT_EQ(list->Path, deep + "unten/");
  Click(*list, "<..>");
  Click(*list, "lang.dat");
  EXPECT_EQ(list->Path + list->ChosenFile(), deep + "lang.dat");
}

// An empty folder still offers the way up, a missing one lists nothing at all, and the root has no
// way up to offer.
TEST_F(FileListTest, EmptyRootAndWorkingDirectories) {
  EXPECT_EQ(Texts(*List(base + "leer/")), (std::vector<std::string>{"<..>"}));
  EXPECT_TRUE(Texts(*List(base + "fehlt/")).empty());
  const auto top = Texts(*List("/"));
  EXPECT_FALSE(top.empty());
  EXPECT_EQ(std::count(top.begin(), top.end(), "<..>"), 0);
  // Up from the working directory climbs on instead of staying put.
  auto here = List("");
  Click(*here, "<..>");
  // Cutting the last part off "../" would lead back to the start, so going up adds another "../".
  EXPECT_EQ(here->Path, "../");
  Click(*here, "<..>");
  EXPECT_EQ(here->Path, "../../");
}

// path.dat is looked for in the working directory, hence the change to root. Only its first line
// counts, without the carriage return, and if the file is gone the directory read before stays in
// force.
TEST_F(FileListTest, PathDatNamesTheDriverDirectory) {
  const fs::path previous = fs::current_path();
  fs::current_path(root);
  ReadDriverDirectory();
  EXPECT_EQ(DriverPath(), "");
  std::ofstream("path.dat") << "/opt/treiber\r\nzweite Zeile\n";
  ReadDriverDirectory();
  EXPECT_EQ(DriverPath(), "/opt/treiber");
  fs::remove("path.dat");
  ReadDriverDirectory();
  EXPECT_EQ(DriverPath(), "/opt/treiber");
  // A pipe would make the start wait for a writer: it counts as no file.
  VDX_NEEDS_FIFOS();
  ASSERT_EQ(::mkfifo("path.dat", 0600), 0);
  ::alarm(10);
  // Should opening the pipe block after all, the alarm ends the process after ten seconds instead
  // of letting the test hang; it is cancelled once the call returns.
  ReadDriverDirectory();
  ::alarm(0);
  EXPECT_EQ(DriverPath(), "/opt/treiber");
  fs::remove("path.dat");
  // The working directory belongs to the whole process, and other tests use relative paths.
  fs::current_path(previous);
}

}  // namespace
}  // namespace vdx::toolkit
