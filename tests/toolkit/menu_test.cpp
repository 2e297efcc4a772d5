/*
 * Plays hotkeys, clicks and timed mouse input against a menu button with a list and a submenu. The
 * commands that reach app show what was chosen, and ListArea, taken before and after, shows
 * whether the screen under the list came back. RunScript handles plain sequences, while RunTimed
 * gives the time, position and buttons of each step where the length of a press matters. A list
 * that opens and closes without a choice sends kMenuNoChoice, and one that cannot open leaves the
 * button's own command.
 */
#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include "toolkit/input.h"
#include "ui_fixture.h"

namespace vdx::toolkit {
namespace {

constexpr std::uint16_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62;
constexpr std::uint16_t kMenuCommand = 200;

// A menu button at (10, 10)-(90, 30) of the client area. Its list opens at (10, 30); item k
// (from 1) covers rows 30 + 15k - 14 to 30 + 15k - 1, columns 10 to 82. The second item's
// submenu opens at (84, 46).
class MenuTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The last argument of NewItem is the rest of the chain, giving Laden, Mehr, Aus and Doppelt.
    // Submenu and Enabled are set here because the chain is moved into the button afterwards. The
    // key F3 is used twice on purpose, once in the submenu and once at the end.
    auto items = NewItem(
        "Laden", kF1, 201,
        NewItem("Mehr", 0, 0, NewItem("Aus", kF4, 204, NewItem("Doppelt", kF3, 205, nullptr))));
    items->NextItem->Submenu = NewItem("Tief", kF2, 202, NewItem("Doppelt", kF3, 203, nullptr));
    items->NextItem->NextItem->Enabled = false;
    menu = Add(std::make_unique<MenuButton>(10, 10, 90, 30, platform::LetterScanCode('L'),
                                            kMenuCommand, "{L}aden", std::move(items)));
    Show();
  }

  // Screen pixels of the area the list covers.
  static std::vector<int> ListArea() {
    std::vector<int> pixels;
    for (int y = kClientY + 30; y < kClientY + 95; ++y) {
      for (int x = kClientX + 10; x < kClientX + 160; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }

  static std::string OpenThen(const std::string& rest) {
    // The pointer moves on once the list is open: opening puts it at the list's corner.
    return "click " + At(40, 20) + "\nwait 400\n" + rest;
  }

  MenuButton* menu = nullptr;
};

TEST_F(MenuTest, HotkeysChooseItemsWhileTheMenuIsClosed) {
  const auto before = ListArea();
  // F3 twice: the submenu's item comes before the later item with the same key; F4 belongs
  // to a disabled item.
  RunScript("key F1\nkey F2\nkey F3\nkey F4\n");
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{201, 202, 203}));
  EXPECT_EQ(ListArea(), before);
  // Disabling the button stops its own hotkey Alt+L, but F2 still chooses the submenu's item.
  menu->Enabled = false;
  app->seen.clear();
  RunScript("key F2\nkey Alt+L\n");
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{202}));
}

TEST_F(MenuTest, AClickedItemIsChosenAndTheScreenRestored) {
  const auto before = ListArea();
  RunScript(OpenThen("click " + At(40, 37) + "\n"));
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{201}));
  EXPECT_EQ(ListArea(), before);
}

// With no memory to save the area under the list, it has to be redrawn from the windows; the
// result must match pixel for pixel, and the chosen 201 must survive the redraw.
TEST_F(MenuTest, WithoutMemoryForTheScreenTheWindowsAreRedrawnAndTheChoiceKept) {
  const auto before = ListArea();
  Windowing().FreeMemory = 0;
  RunScript(OpenThen("click " + At(40, 37) + "\n"));
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{201}));
  EXPECT_EQ(ListArea(), before);
}

// Item 2 covers rows 46 to 59, so the click at 52 opens the submenu. The wait gives it time to
// appear before its first item is clicked at (110, 53).
TEST_F(MenuTest, AnItemOfASubmenuIsChosenThroughItsParent) {
  const auto before = ListArea();
  RunScript(OpenThen("click " + At(40, 52) + "\nwait 500\nclick " + At(110, 53) + "\n"));
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{202}));
  EXPECT_EQ(ListArea(), before);
}

TEST_F(MenuTest, LeavingWithoutAChoiceSends10001) {
  const auto before = ListArea();
  // Between two items, a key that is no item's hotkey, and a disabled item.
  for (const std::string& leave :
       {"click " + At(40, 45), std::string("key Esc"), "click " + At(40, 67)}) {
    app->seen.clear();
    RunScript(OpenThen(leave + "\n"));
    EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{command::kMenuNoChoice})) << leave;
    EXPECT_EQ(ListArea(), before) << leave;
  }
}

// The help handler paints over the list in screen coordinates. The pixel at the item must keep
// colour 4 afterwards: putting the saved area back would wipe out part of the help. The right
// click counts as help for item 201 and not as choosing it.
TEST_F(MenuTest, RightClickShowsHelpAndLeavesTheHelpOnTheScreen) {
  app->OnHelp = [] {
    SetScreenViewport();
    FillArea(0, 0, 200, 200, 4);
  };
  const int bx = kClientX + 40, by = kClientY + 20, iy = kClientY + 37;
  RunTimed({{10, bx, by, -1},
            {20, bx, by, 1},
            {60, bx, by, 0},
            {400, bx, iy, -1},
            {410, bx, iy, 2},
            {1500, bx, iy, 0}});
  EXPECT_EQ(app->helped, (std::vector<std::uint16_t>{201}));
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{command::kMenuNoChoice}));
  EXPECT_EQ(Pixel(bx, iy), 4);
}

// The button stays down from 400 to 1000, long after the choice is made; the press must not count
// again.
TEST_F(MenuTest, AHeldClickOnAnItemChoosesItOnce) {
  const int bx = kClientX + 40, by = kClientY + 20, iy = kClientY + 37;
  RunTimed(
      {{10, bx, by, -1}, {20, bx, by, 1}, {60, bx, by, 0}, {400, bx, iy, 1}, {1000, bx, iy, 0}});
  EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{201});
}

// The press that opens the list is held until 600, well after the list has appeared. Only the new
// press at 900 chooses, at row 83 in item 4, hence 205 alone.
TEST_F(MenuTest, TheHeldPressThatOpenedTheListChoosesNothing) {
  const int bx = kClientX + 40, by = kClientY + 20, iy = kClientY + 83;
  RunTimed(
      {{10, bx, by, -1}, {20, bx, by, 1}, {600, bx, by, 0}, {900, bx, iy, 1}, {950, bx, iy, 0}});
  EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{205});
}

TEST_F(MenuTest, AListThatDoesNotFitIsNotShown) {
  // Too low for its rows, and too wide for the screen.
  auto* low = Add(std::make_unique<MenuButton>(
      10, 420, 90, 440, 0, 300, "Tief", NewItem("Eins", 0, 301, NewItem("Zwei", 0, 302, nullptr))));
  auto* wide = Add(std::make_unique<MenuButton>(500, 10, 0, 30, 0, 400, "Breit",
                                                NewItem(std::string(30, 'x'), 0, 401, nullptr)));
  // X2 was given as 0, so the width comes from the text: 8 pixels for each of the five letters
  // plus 5, which makes 545.
  EXPECT_EQ(wide->X2, 500 + 8 * 5 + 5);
  Show();
  for (const MenuButton* button : {low, wide}) {
    app->seen.clear();
    // The second click goes 8 pixels below the button, where the first item would be if the list
    // had opened. The single command shows that it hit nothing.
    RunScript("click " + At(button->X1 + 10, button->Y1 + 10) + "\nclick " +
              At(button->X1 + 10, button->Y2 + 8) + "\n");
    EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{button->CommandNo})) << button->Text;
  }
}

TEST_F(MenuTest, AppendAndRemoveItemsByTheirTextWithoutBlanks) {
  menu->AppendItem(NewItem("Neu", 0, 206, nullptr));
  // Blanks and the \xFE character are ignored in the comparison, so this text removes "Laden". The
  // unknown "nichts" removes nothing.
  menu->RemoveItem("\xFE  La den");
  menu->RemoveItem("nichts");
  std::vector<std::uint16_t> commands;
  for (const MenuItem* item = menu->Items.get(); item; item = item->NextItem.get()) {
    commands.push_back(item->CommandNo);
  }
  EXPECT_EQ(commands, (std::vector<std::uint16_t>{0, 204, 205, 206}));
  // Mehr is now first and has gained a leading \xFE since SetUp created it. The escape ends at the
  // M only because M is no hex digit; a text starting with A to F would need a split literal.
  EXPECT_EQ(menu->Items->Text, "\xFEMehr");
  EXPECT_EQ(menu->Items->Align, 0);
}

}  // namespace
}  // namespace vdx::toolkit
