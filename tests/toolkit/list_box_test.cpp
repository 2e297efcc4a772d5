/*
 * Exercises a list box by mouse and keyboard: marking, scrolling, refusing duplicates and drawing
 * with a horizontal offset. Most tests call Press directly on a box outside any window, after
 * putting the click or key into the shared Event(). Marks are then read from the node chain, and
 * the chosen text and command from Event(). The last test puts the same list into a window, to see
 * what the app receives.
 */
#include "toolkit/list_box.h"

#include <gtest/gtest.h>

#include "device_fixture.h"
#include "toolkit/input.h"
#include "ui_fixture.h"

namespace vdx::toolkit {
namespace {

const std::vector<std::string> kTexts = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"};

// A list box of six entries with room for four rows, drawn on an empty screen.
class ListBoxTest : public DeviceTest {
 protected:
  void SetUp() override {
    platform::ResetServices();
    DeviceTest::SetUp();
    list = Make(false);
  }
  // Keys installs a backend of its own, which must not reach the next test.
  void TearDown() override { platform::ResetServices(); }

  // The range 0 to 5 includes both ends and takes all six texts. Drawing comes first because the
  // clicks work on a box already laid out.
  static std::unique_ptr<ListBox> Make(bool multi) {
    ResetNodeCounter();
    auto box = std::make_unique<ListBox>(0, 0, 200, 47, 9, multi, false, bars::kVertical, 0,
                                         NewStringList(kTexts, 0, 5, 20));
    box->Draw();
    return box;
  }

  // Rows are 10 pixels apart, starting 3 below the inner edge, so row 2 is aimed at InY1 + 23. The
  // row is not checked against the entries, which lets a test click below the last one.
  void ClickRow(int row) {
    Event().MouseButtons = 1;
    Event().MouseX = list->InX1 + 10;
    Event().MouseY = list->InY1 + 3 + 10 * row;
    list->Press();
  }

  // One character for each entry, in list order: x if marked, a dot if not.
  std::string Marks() const {
    std::string marks;
    for (auto* n = list->FirstNode.get(); n; n = n->Next.get()) marks += n->Marked ? 'x' : '.';
    return marks;
  }

  // The mouse button is cleared because ClickRow leaves it set. Press then takes its keys from the
  // script until Enter or Esc ends the selection.
  void Keys(const std::string& script) {
    platform::ResetServices();
    platform::SetBackend(std::make_unique<platform::HeadlessBackend>(
        platform::HeadlessBackend::FromString("wait 100\n" + script)));
    Event().MouseButtons = 0;
    Event().KeyCode = 13;
    Event().KeyExtended = false;
    list->Press();
  }

  std::unique_ptr<ListBox> list;
};

TEST_F(ListBoxTest, SingleSelectionUnmarksThePreviousEntry) {
  EXPECT_EQ(list->Count, 6);
  EXPECT_EQ(list->Rows, 4);
  ClickRow(0);
  EXPECT_EQ(Marks(), "x.....");
  EXPECT_EQ(Event().ChosenText, "alpha");
  EXPECT_EQ(Event().Command, 9);
  ClickRow(2);
  EXPECT_EQ(Marks(), "..x...");
  EXPECT_EQ(list->NextMarked()->Text, "gamma");
  // With single selection, asking again returns the same entry rather than moving on.
  EXPECT_EQ(list->NextMarked()->Text, "gamma");
}

TEST_F(ListBoxTest, MultipleSelectionKeepsMarksAndWalksThemInOrder) {
  list = Make(true);
  ClickRow(1);
  ClickRow(3);
  EXPECT_EQ(Marks(), ".x.x..");
  EXPECT_EQ(list->NextMarked()->Text, "beta");
  EXPECT_EQ(list->NextMarked()->Text, "delta");
  // The walk reports its end once with null and then starts over at the first mark.
  EXPECT_EQ(list->NextMarked(), nullptr);
  EXPECT_EQ(list->NextMarked()->Text, "beta");
}

// Rows shrinks to the two entries there are. Row 3 lies below them and counts as index 1.
TEST_F(ListBoxTest, AClickBelowTheLastEntryTogglesTheLastOne) {
  list->SetList(NewStringList(kTexts, 0, 1, 20));
  EXPECT_EQ(list->Rows, 2);
  ClickRow(3);
  EXPECT_EQ(Marks(), ".x");
  EXPECT_EQ(NodeCounter(), 0);
}

TEST_F(ListBoxTest, DuplicatesAreRefused) {
  const std::vector<std::string> twice = {"a", "b", "a", "c", "b"};
  list->SetList(NewStringList(twice, 0, 4, 5));
  EXPECT_EQ(list->Count, 3);
  // SetList drops the repeated texts one by one, but this chain starts with a known text and is
  // refused as a whole: x is not added either, so y later lands at index 3.
  list->AddNodes(NewNode("b", NewNode("x", nullptr)));
  EXPECT_EQ(list->Count, 3);
  list->AddNodes(NewNode("y", nullptr));
  EXPECT_EQ(list->Count, 4);
  EXPECT_EQ(list->NodeAt(3)->Text, "y");
  list->RemoveText("b");
  EXPECT_EQ(list->Count, 3);
  EXPECT_EQ(list->FirstNode->FindText("b"), nullptr);
}

TEST_F(ListBoxTest, KeyboardSelectionWithUpDownEnterAndEsc) {
  Keys("key Down\nkey Down\nkey Up\nkey Enter\n");
  EXPECT_EQ(Marks(), ".x....");
  EXPECT_EQ(Event().ChosenText, "beta");
  // The cursor starts at the top again, so two Downs reach gamma. Esc leaves the marks alone,
  // while ChosenText still follows the cursor.
  Keys("key Down\nkey Down\nkey Esc\n");
  EXPECT_EQ(Marks(), ".x....");
  EXPECT_EQ(Event().ChosenText, "gamma");
  // Past the last row the list scrolls; at the last entry Down does nothing.
  Keys("key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n");
  // Five Downs reach zeta and the other two do nothing. Six entries in four rows leave an offset
  // of 2, which the scroll bar shows as well.
  EXPECT_EQ(list->VOffset, 2);
  EXPECT_EQ(Marks(), ".....x");
  EXPECT_EQ(list->VControl->Value, 2);
}

TEST_F(ListBoxTest, EntryTextsStartAtTheHorizontalOffset) {
  auto& device = platform::Device();
  // Copies eight full screen lines of 640 pixels from the top of the first entry.
  auto rowPixels = [&] {
    const auto page = device.PagePixels(0);
    const auto start = static_cast<std::ptrdiff_t>((list->InY1 + 3) * 640);
    return std::vector<std::uint8_t>(page.begin() + start, page.begin() + start + 640 * 8);
  };
  list->HOffset = 0;
  list->DrawEntries();
  const auto atZero = rowPixels();
  // The offset counts characters from 1, with 0 treated alike; only 2 drops the first letter.
  list->HOffset = 1;
  list->DrawEntries();
  EXPECT_EQ(rowPixels(), atZero);
  list->HOffset = 2;
  list->DrawEntries();
  EXPECT_NE(rowPixels(), atZero);
}

TEST_F(ListBoxTest, MarkFromAndUnmarkAll) {
  // Positions count from 1 here, so 4 means index 3, delta.
  list->MarkFrom(4);
  EXPECT_EQ(Marks(), "...xxx");
  list->UnmarkAll();
  EXPECT_EQ(Marks(), "......");
  EXPECT_EQ(list->LongestText(), 7);
}

class ListInWindowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetNodeCounter();
    list = Add(std::make_unique<ListBox>(10, 10, 200, 47, 9, false, false, bars::kVertical, 0,
                                         NewStringList(kTexts, 0, 5, 20)));
    Show();
  }
  ListBox* list = nullptr;
};

// The arrow belongs to the list box, so its click arrives there first. It must neither mark an
// entry nor send command 9.
TEST_F(ListInWindowTest, AClickOnTheScrollBarOnlyScrolls) {
  const Button& down = *list->VControl->UpButton;
  RunScript("click " + At(down.X2 - 1, down.Y2 - 1) + "\n");
  EXPECT_GT(list->VOffset, 0);
  EXPECT_EQ(list->NextMarked(), nullptr);
  EXPECT_TRUE(app->seen.empty());
}

}  // namespace
}  // namespace vdx::toolkit
