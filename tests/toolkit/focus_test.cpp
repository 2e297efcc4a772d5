/*
 * Drives keyboard focus, hot keys, the focus rectangle and child replacement, partly through
 * scripted input to a shown window and partly on bare groups. The window tests build their views
 * with Add, call Show and then feed key and click lines to RunScript. Results are read from
 * Current(), from the commands the app has seen and from screen pixels. Indexes follow the order
 * in which children were added, static frames included.
 */
#include <gtest/gtest.h>

#include <array>

#include "device_fixture.h"
#include "platform/keys.h"
#include "toolkit/input.h"
#include "ui_fixture.h"

namespace vdx::toolkit {
namespace {

using platform::LetterScanCode;

// Children of the main window by index: 0 is button A, 1 a static frame, 2 the container with X
// and Y, 3 button B. The buttons' command numbers 1 to 4 are not these indexes.
class FocusTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Add(std::make_unique<Button>(10, 10, 90, 30, 0, 1, "A"));
    Add(std::make_unique<BevelFrame>(100, 10, 190, 30, 0, 1));
    auto container = std::make_unique<Group>(200, 10, 400, 60, 0, 0);
    container->Insert(std::make_unique<Button>(210, 20, 290, 40, 0, 2, "X"));
    container->Insert(std::make_unique<Button>(300, 20, 390, 40, 0, 3, "Y"));
    inner = Add(std::move(container));
    Add(std::make_unique<Button>(10, 80, 90, 100, 0, 4, "B"));
    Show();
  }
  Group* inner = nullptr;
};

// The rows form one continuous walk, each starting where the last one ended, so they cannot be
// reordered. From A at 0, Shift+Tab wraps to 3 and then reaches 2; from there on the outer index
// stays 2 and only the inner one switches between 0 and 1.
TEST_F(FocusTest, KeysMoveTheFocusPastStaticViewsAndInsideContainers) {
  struct Case {
    const char* key;
    int outer;
    int inner;
  };
  const Case cases[] = {
      {"Shift+Tab", 3, 0},  // backwards round to the last
      {"Shift+Tab", 2, 0},  // the container takes the focus
      {"Shift+Tab", 2, 1},  // and keeps it, walking back round inside
      {"Shift+Tab", 2, 0},  //
      {"Tab", 2, 1},        // Tab stays inside the container as well
      {"Tab", 2, 0},        //
      {"Down", 2, 1},       // arrows inside the container
      {"Right", 2, 0},      //
      {"Up", 2, 1},         //
      {"Left", 2, 0},       //
  };
  for (const Case& c : cases) {
    RunScript(std::string("key ") + c.key + "\n");
    EXPECT_EQ(main->Current(), c.outer) << c.key;
    EXPECT_EQ(inner->Current(), c.inner) << c.key;
  }
  // Moving the focus must not press anything on the way.
  EXPECT_TRUE(app->seen.empty());
}

// The frame at index 2 is skipped in both directions. Tab leads from 0 to 1, 3, 0, 1; the second
// loop starts at that last 1 and goes back over 0, 3, 1 to 0.
TEST_F(UiTest, ShiftTabWalksBackTheWayTabCamePastStaticViews) {
  Add(std::make_unique<Button>(10, 40, 90, 60, 0, 1, "A"));
  Add(std::make_unique<Button>(10, 80, 90, 100, 0, 2, "B"));
  Add(std::make_unique<BevelFrame>(100, 10, 190, 30, 0, 9));
  Add(std::make_unique<Button>(10, 120, 90, 140, 0, 3, "C"));
  Show();
  std::vector<int> forwards, backwards;
  for (int n = 0; n < 4; ++n) {
    RunScript("key Tab\n");
    forwards.push_back(main->Current());
  }
  for (int n = 0; n < 4; ++n) {
    RunScript("key Shift+Tab\n");
    backwards.push_back(main->Current());
  }
  EXPECT_EQ(forwards, (std::vector<int>{1, 3, 0, 1}));
  EXPECT_EQ(backwards, (std::vector<int>{0, 3, 1, 0}));
}

// The first Enter presses A, command 1. One Tab jumps the frame to the container with X current,
// the next moves on to Y, so the second Enter gives 3.
TEST_F(FocusTest, EnterPressesTheFocusedItemAlsoInsideAContainer) {
  RunScript("key Enter\nkey Tab\nkey Tab\nkey Enter\n");
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{1, 3}));
}

// With nothing to take the focus, a search that only stops at a focusable child would never end.
// Which index remains is left open, as long as it is below 3.
TEST(GroupFocus, AllStaticChildrenStopAfterOneRound) {
  ResetToolkitState();
  Group group(0, 0, 300, 300, 0, 0);
  for (int i = 0; i < 3; ++i) group.Insert(std::make_unique<BevelFrame>(10 * i, 0, 5, 5, 0, 0));
  Event().KeyCode = platform::key::kTab;
  group.FocusNext();
  EXPECT_LT(group.Current(), 3);
  // Event() outlives the test, so the Tab must not stay in it.
  Event().KeyCode = 0;
}

TEST(GroupFocus, ViewListIndexErrorsYieldNoView) {
  ViewList list;
  list.Append(std::make_unique<View>(0, 0, 1, 1, 0, 7));
  EXPECT_EQ(list.At(-1), nullptr);
  EXPECT_EQ(list.At(1), nullptr);
  EXPECT_EQ(list.At(0)->CommandNo, 7);
}

class HotkeyTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    button = Add(std::make_unique<Button>(10, 10, 90, 30, LetterScanCode('B'), 5, "{B}eta"));
    Add(std::make_unique<Button>(10, 50, 90, 70, 0, 6, "Gamma"));
    Show();
  }
  Button* button = nullptr;
};

TEST_F(HotkeyTest, AltLetterPressesItsViewFromAnywhere) {
  RunScript("key Alt+B\n");
  EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{5});
}

// Hot key, click and Enter are each tried on the disabled button. The click on Gamma afterwards
// proves that input still arrives, so the empty list is not due to a dead script.
TEST_F(HotkeyTest, ADisabledViewIsNeverPressed) {
  button->ToggleEnabled();
  RunScript("key Alt+B\nclick " + At(50, 20) + "\nkey Enter\n");
  EXPECT_TRUE(app->seen.empty());
  RunScript("click " + At(50, 60) + "\n");
  EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{6});
}

// The corner pixel is 15 while raised and 8 while sunken. It has to be sampled inside OnCommand,
// because the button is up again once RunScript returns.
TEST_F(HotkeyTest, AButtonShowsPressedUntilTheEndOfTheStep) {
  std::vector<int> corner;
  app->OnCommand = [&](std::uint16_t) { corner.push_back(Pixel(kClientX + 10, kClientY + 10)); };
  EXPECT_EQ(Pixel(kClientX + 10, kClientY + 10), 15);
  RunScript("click " + At(50, 20) + "\n");
  EXPECT_EQ(corner, std::vector<int>{8});  // sunken while the command is handled
  EXPECT_EQ(Pixel(kClientX + 10, kClientY + 10), 15);
  EXPECT_EQ(button->Pressed, 0);
}

// The right edge at 700 lies beyond a screen 640 pixels wide. The visible corner is painted, yet
// neither hot key nor click may press the button.
TEST_F(HotkeyTest, PartlyVisibleViewsAreDrawnButNotPressed) {
  auto* outside = Add(std::make_unique<Button>(560, 400, 700, 420, LetterScanCode('Q'), 9, "Q"));
  Show();
  EXPECT_EQ(Pixel(kClientX + 560, kClientY + 400), 15);
  RunScript("key Alt+Q\nclick " + At(600, 410) + "\n");
  EXPECT_TRUE(app->seen.empty());
  EXPECT_EQ(outside->Pressed, 0);
}

using FocusRectangle = DeviceTest;

// The rectangle is drawn by xor: 7 xor 7 gives 0, and 0 xor 7 gives 7 again. It runs two pixels
// outside the view's bounds, hence 48,48 and 102,82, and leaves the inside alone.
TEST_F(FocusRectangle, DrawnTwiceItVanishes) {
  auto& device = platform::Device();
  device.SetClipView(0, 0, 639, 479, true);
  device.SetFill(1, 7);
  device.FillRect(0, 0, 639, 479);
  Group group(0, 0, 639, 479, 0, 0);
  group.Insert(std::make_unique<View>(50, 50, 100, 80, 0, 1));
  View* view = group.CurrentItem();
  const auto before = device.PagePixels(0);
  const std::vector<std::uint8_t> clean(before.begin(), before.end());
  group.DrawFocus(view);
  EXPECT_EQ(device.ReadPixel(48, 48), 0);  // background 7 xor 7
  EXPECT_EQ(device.ReadPixel(102, 82), 0);
  EXPECT_EQ(device.ReadPixel(75, 65), 7);
  group.DrawFocus(view);
  const auto after = device.PagePixels(0);
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.end()), clean);
  // Selecting the current item again leaves a shown rectangle alone.
  group.DrawFocus(view);
  // One more xor here would turn the pixel back to 7, so 0 shows that nothing was drawn.
  group.SelectItem(0, true);
  EXPECT_EQ(device.ReadPixel(48, 48), 0);
}

TEST_F(FocusTest, AReplacedViewTakesTheOldOnesPlaceInFocusOrderAndBounds) {
  View* old = main->Children().At(3);
  main->SelectItem(3, true);
  auto replacement = std::make_unique<Button>(300, 300, 350, 310, 0, 5, "Neu");
  Button* added = replacement.get();
  // The old view is handed back to the caller, and leftOver keeps it alive for the reads through
  // old below. The new view gives up its own bounds for those of the old one.
  std::unique_ptr<View> leftOver = main->ReplaceChild(old, std::move(replacement));
  EXPECT_EQ(leftOver.get(), old);
  EXPECT_EQ(main->Children().At(3), added);
  EXPECT_EQ(main->Children().Count(), 4);
  EXPECT_EQ(main->CurrentItem(), added);
  EXPECT_EQ(added->Owner, main);
  EXPECT_EQ(added->Fixed, old->Fixed);
  EXPECT_EQ((std::array{added->X1, added->Y1, added->X2, added->Y2}),
            (std::array{10, 80, 90, 100}));
  // Not a child: the group stays as it was and the replacement comes back.
  auto stranger = std::make_unique<Button>(0, 0, 5, 5, 0, 6, "x");
  Button* strange = stranger.get();
  EXPECT_EQ(main->ReplaceChild(old, std::move(stranger)).get(), strange);
  EXPECT_EQ(main->Children().At(3), added);
}

}  // namespace
}  // namespace vdx::toolkit
