// The desktop's habits: the mouse wheel, the desktop's clipboard and Ctrl+C.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "toolkit/combo_box.h"
#include "toolkit/editor.h"
#include "toolkit/input.h"
#include "toolkit/list_box.h"
#include "ui_fixture.h"

namespace vdx::toolkit {
namespace {

// A scripted backend with a desktop clipboard of its own.
class DesktopBackend : public platform::HeadlessBackend {
 public:
  // The script is parsed by FromString and handed to the base, so scripted input works as in any
  // headless run and just the clipboard calls are replaced.
  explicit DesktopBackend(const std::string& script)
      : HeadlessBackend(HeadlessBackend::FromString(script)) {}
  void PutClipboardText(const std::string& utf8) override { desktop = utf8; }
  std::optional<std::string> ClipboardText() override { return desktop; }
  // Empty until PutClipboardText or a test sets it. Tests also assign it directly, which stands
  // for a copy made by another program.
  std::optional<std::string> desktop;
};

// Twenty entries in a list of about ten rows, and a two-row editor, in the main window.
class DesktopTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    std::vector<std::string> texts;
    for (int i = 1; i <= 20; ++i) texts.push_back("line " + std::to_string(i));
    // Both the list and any control a test adds go in before Show is called.
    list = Add(std::make_unique<ListBox>(10, 10, 200, 110, 9, false, false, bars::kVertical, 0,
                                         NewStringList(texts, 0, 19, 20)));
    Show();
  }
  // Aims at the horizontal middle, 20 below the top edge. For the list at 10, 10, 200, 110 that is
  // (105, 30).
  std::string Over(const View& view) const { return At((view.X1 + view.X2) / 2, view.Y1 + 20); }
  // The platform layer takes ownership of the backend, so the returned reference is good only
  // while that backend stays installed.
  DesktopBackend& Desktop(const std::string& script) {
    platform::ResetServices();
    auto desktop = std::make_unique<DesktopBackend>(script);
    DesktopBackend& raw = *desktop;
    platform::SetBackend(std::move(desktop));
    return raw;
  }
  // Returns the block's bytes unconverted, so expectations on it use the program's own character
  // codes, not UTF-8.
  std::string Block() const {
    const auto block = ToolkitClipboard()->GetTextBlock();
    return {block.begin(), block.end()};
  }

  ListBox* list = nullptr;
};

TEST_F(DesktopTest, TheWheelScrollsTheListUnderThePointerThreeRowsANotch) {
  // Taken from the scroll bar, so the test need not know exactly how many rows fit.
  const int last = static_cast<int>(list->VControl->MaxValue);
  const struct {
    std::string at;
    int notches, offset;
  } turns[] = {{Over(*list), 1, 3},  {Over(*list), 2, 9},  {At(300, 300), 4, 9},
               {Over(*list), -1, 6}, {Over(*list), -5, 0}, {Over(*list), 16, last}};
  // Offsets carry over from turn to turn: 0 + 3 = 3, + 6 = 9, unchanged at (300, 300) outside the
  // list, - 3 = 6, then - 15 stops at 0 and + 48 stops at last.
  for (const auto& turn : turns) {
    RunScript("wheel " + turn.at + " " + std::to_string(turn.notches) + "\nwait 100\n");
    EXPECT_EQ(list->VOffset, turn.offset) << turn.at << " " << turn.notches;
    EXPECT_EQ(list->VControl->Value, turn.offset);
  }
  EXPECT_TRUE(app->Commands().empty()) << "the wheel presses nothing";
}

TEST_F(DesktopTest, TheWheelScrollsAnOpenComboBoxList) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 30; ++i) texts.push_back("f" + std::to_string(i));
  auto* combo =
      Add(std::make_unique<ComboBox>(300, 10, 500, 0, 1, 40, NewStringList(texts, 0, 29, 40)));
  Show();
  RunScript("click " + At(493, 17) + "\nwait 300\nwheel " + Over(*combo->DropList) +
            " 2\nwait 300\nwheel " + At(100, 300) + " 1\nwait 300\nkey Esc\n");
  // Two notches of three rows give 6; the third notch, had it counted, would give 9.
  EXPECT_EQ(combo->DropList->VOffset, 6) << "the wheel beside the open list does nothing";
  EXPECT_EQ(list->VOffset, 0);
}

TEST_F(DesktopTest, NoWindowTakesTheWheelWhileABoxLiesOverIt) {
  Install("wheel " + Over(*list) + " 2\nwait 100\n");
  {
    // The inner block ends this scope before the main window's begins. The wheel event has to be
    // polled while no window accepts it.
    const WheelScope none(nullptr);
    platform::WaitMs(100);
    PollForInput();
  }
  const WheelScope mainWindow(main);
  // Had the event been held back, this poll would scroll the list to 6.
  PollForInput();
  EXPECT_EQ(list->VOffset, 0) << "dropped, not kept for later";
}

TEST_F(DesktopTest, CopiedLinesGoToBothClipboardsAndTheNewerTextIsInserted) {
  DesktopBackend& desktop = Desktop("");
  ToolkitClipboard()->CopyLines({"( \x84 / 0 )", "b"});
  EXPECT_EQ(Block(), "( \x84 / 0 ) b");
  EXPECT_EQ(desktop.desktop, "( ä / 0 )\nb");
  EXPECT_EQ(ToolkitClipboard()->TextToInsert(), "( \x84 / 0 ) b") << "the desktop's is ours";
  // A final line break is dropped, while a tab or a CR LF pair becomes one space. Text with a
  // character the program's set lacks, such as the euro sign, yields nothing at all. The split
  // literals keep the following "e" out of the hex escape.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"x^2-4\n", "x^2-4"},
      {"1\t2\r\n3", "1 2 3"},
      {"Größe",
       "Gr\x94\xE1"
       "e"},
      {"5 €", std::nullopt},
      {"", "( \x84 / 0 ) b"},
  };
  for (const auto& [text, inserted] : cases) {
    desktop.desktop = text;
    EXPECT_EQ(ToolkitClipboard()->TextToInsert(), inserted) << text;
  }
}

TEST_F(DesktopTest, WithoutADesktopTheProgramsOwnClipboardWorksAsBefore) {
  Install("");
  ToolkitClipboard()->CopyText(std::vector<std::uint8_t>{'a', 255, 'b'}, "ab");
  EXPECT_EQ(ToolkitClipboard()->TextToInsert(),
            "a\xFF"
            "b");
}

TEST_F(DesktopTest, AnEditorsRowsReachTheDesktopAsLines) {
  DesktopBackend& desktop = Desktop("");
  auto* editor = Add(std::make_unique<Editor>(10, 150, 200, 180, 0, 12, 4, 10, bars::kVertical, 0));
  // "first" and five spaces fill the ten cells of row one, so "se" starts row two.
  editor->SetTextZ("first     se");
  ASSERT_TRUE(editor->CopyAll());
  EXPECT_EQ(desktop.desktop, "first\nse");
  EXPECT_EQ(Block(), "first     se") << "the block keeps its cells";
}

TEST_F(DesktopTest, CtrlCCopiesEveryLineOfTheListUnderThePointer) {
  Install("move " + Over(*list) + "\nkey Ctrl+C\nwait 100\n");
  Event().EndModal = false;
  app->Run();
  EXPECT_EQ(Block().substr(0, 20), "line 1 line 2 line 3");
  // Nine entries of 7 bytes and eleven of 8, less the separator missing after the last: 63 + 88 -
  // 1 = 150. Rows scrolled out of sight are thus included.
  EXPECT_EQ(Block().size(),
            std::string("line 1 ").size() * 9 + std::string("line 10 ").size() * 11 - 1);
}

}  // namespace
}  // namespace vdx::toolkit
