/*
 * Drives controls with clicks, keys and timed mouse steps and checks what they send, hold and
 * draw. Most tests add controls to the fixture's window, call Show and run a script, then read
 * app->seen, the control's data record or single pixels. Positions are relative to the window's
 * client area, so At(x, y) in a script and kClientX + x in a pixel check mean the same point. The
 * spin control test needs no window and works on the values alone.
 */
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "toolkit/input.h"
#include "toolkit/notebook.h"
#include "toolkit/scroll.h"
#include "ui_fixture.h"

namespace vdx::toolkit {
namespace {

using platform::LetterScanCode;

TEST_F(UiTest, ACheckBoxTogglesAndSendsItsCommandOnceWithItsState) {
  auto* box = Add(std::make_unique<CheckBox>(10, 10, LetterScanCode('C'), 21, true, "{C}heck"));
  Show();
  // The middle value of a seen command is the new state: the click gives {21, 1, ""} and Alt+C,
  // the second toggle, gives {21, 0, ""}.
  RunScript("click " + At(17, 17) + "\n");
  EXPECT_EQ(app->seen, (std::vector<SeenCommand>{{21, 1, ""}}));
  EXPECT_EQ(box->Checked, 1);
  EXPECT_EQ(Pixel(kClientX + 8, kClientY + 8), SchemeColor(scheme::kCheckboxOn));
  RunScript("key Alt+C\n");
  EXPECT_EQ(app->seen.back(), (SeenCommand{21, 0, ""}));
  EXPECT_EQ(app->seen.size(), 2u);
  DataRecord record;
  box->GetData(record);
  // The state is handed out as a byte; std::get throws if the record holds another type.
  EXPECT_EQ(std::get<std::uint8_t>(record), 0);
}

// Three buttons with commands 31 to 33 in a group with command 30. Alignment 2 is used for the
// first two and 1 for "Drei", and 31 is chosen before any input.
class RadioTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The chain is built from its end: each call takes the buttons after it as its last argument,
    // so "Eins" is the head.
    auto chain = NewRadio(10, 10, LetterScanCode('E'), 31, 2, "Eins",
                          NewRadio(10, 30, LetterScanCode('Z'), 32, 2, "Zwei",
                                   NewRadio(10, 50, 0, 33, 1, "Drei", nullptr)));
    group = Add(std::make_unique<RadioGroup>(30, std::move(chain)));
    Show();
  }
  // The group's data is the command number of the chosen button, not its index.
  std::uint16_t Chosen() const {
    DataRecord record;
    group->GetData(record);
    return std::get<std::uint16_t>(record);
  }
  RadioGroup* group = nullptr;
};

TEST_F(RadioTest, AClickChoosesAButtonAndTheGroupSendsItsOwnCommand) {
  EXPECT_EQ(Chosen(), 31);
  RunScript("click " + At(40, 37) + "\n");  // on the label of "Zwei"
  ASSERT_FALSE(app->seen.empty());
  // The text sent along is the caption of the chosen button; its own command 32 shows up only in
  // the group's data.
  EXPECT_EQ(app->seen.back(), (SeenCommand{30, 0, "Zwei"}));
  EXPECT_EQ(Chosen(), 32);
  EXPECT_EQ(group->Radios->Pressed, 0);
}

TEST_F(RadioTest, TheLabelOfAnAlign1ButtonIsNotPartOfIt) {
  // Both clicks are at the height of "Drei", which starts at x = 10. The one at 40 falls on the
  // label and is ignored, the one at 18 hits the button itself.
  RunScript("click " + At(40, 57) + "\n");
  EXPECT_EQ(Chosen(), 31);
  RunScript("click " + At(18, 57) + "\n");
  EXPECT_EQ(Chosen(), 33);
}

TEST_F(RadioTest, SetDataWithAnUnknownCommandChangesNothing) {
  group->SetData(std::uint16_t{99});
  EXPECT_EQ(Chosen(), 31);
  group->SetData(std::uint16_t{33});
  EXPECT_EQ(Chosen(), 33);
}

TEST_F(RadioTest, DisablingTheGroupDisablesEveryChoice) {
  group->ToggleEnabled();
  // While disabled, the group must ignore the mouse and the hot key alike. The second
  // ToggleEnabled below switches it on again, and the same key then works.
  RunScript("click " + At(40, 37) + "\nkey Alt+Z\n");
  EXPECT_TRUE(app->seen.empty());
  EXPECT_EQ(Chosen(), 31);
  group->ToggleEnabled();
  RunScript("key Alt+Z\n");
  EXPECT_EQ(Chosen(), 32);
}

TEST_F(UiTest, BevelsUseTheFixedLightAndShadowColours) {
  auto* raised = Add(std::make_unique<Panel>(10, 10, 60, 40, 0, 0, 1));
  auto* sunken = Add(std::make_unique<Panel>(100, 10, 150, 40, 0, 1, 2));
  Add(std::make_unique<BevelFrame>(200, 10, 250, 40, 0, 1));
  Show();
  struct Case {
    int x, y, color;
  };
  // Light is 15 and shadow 8. A raised panel has light at the top left and shadow at the bottom
  // right, a sunken one the reverse. The panels show their own fill, 1 and 2, in the middle; the
  // frame has none, so the window background shows through.
  const Case cases[] = {
      {10, 10, 15}, {60, 40, 8},   {30, 10, 15},
      {60, 25, 8},  {30, 25, 1},                  // raised
      {100, 10, 8}, {150, 40, 15}, {125, 25, 2},  // sunken
      {200, 10, 8}, {250, 40, 15}, {225, 25, SchemeColor(scheme::kWinBackground)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pixel(kClientX + c.x, kClientY + c.y), c.color) << c.x << "," << c.y;
  }
  EXPECT_EQ(raised->Kind, kStatic);
  sunken->SetData(std::uint8_t{4});
  DataRecord record;
  sunken->GetData(record);
  EXPECT_EQ(std::get<std::uint8_t>(record), 4);
}

TEST_F(UiTest, APressedButtonIsSunkenAndCaptionedInTheHotColour) {
  auto* button = Add(std::make_unique<Button>(10, 10, 90, 30, 0, 1, "I"));
  Show();
  EXPECT_EQ(Pixel(kClientX + 10, kClientY + 10), 15);
  EXPECT_EQ(Pixel(kClientX + 90, kClientY + 30), 8);
  // Draw is called directly here, so the client area has to be selected first for the button's
  // coordinates to fit.
  main->UseClient();
  button->Pressed = 1;
  button->Draw();
  EXPECT_EQ(Pixel(kClientX + 10, kClientY + 10), 8);
  EXPECT_EQ(Pixel(kClientX + 90, kClientY + 30), 15);
  // The "I" glyph's stem in the middle of the caption.
  bool hot = false;
  // The button spans 10 to 90, so its middle is 50. The stem may fall on column 49 or 50, and one
  // pixel of colour 4 in rows 16 to 23 is enough.
  for (int y = 16; y < 24; ++y) hot = hot || Pixel(kClientX + 50, kClientY + y) == 4;
  for (int y = 16; y < 24; ++y) hot = hot || Pixel(kClientX + 49, kClientY + y) == 4;
  EXPECT_TRUE(hot);
}

TEST_F(UiTest, AnIconButtonWithoutItsIconShowsOnlyTheCaption) {
  auto* icon = Add(std::make_unique<IconButton>(10, 10, 0, 5, "fehlt.ico", "Ohne"));
  EXPECT_EQ(icon->IconName, "FEHLT.ICO");
  // The button keeps a width of 32 although no icon was found; x = 26 is its middle, where an icon
  // would cover the background.
  EXPECT_EQ(icon->X2 - icon->X1, 32);
  Show();
  EXPECT_EQ(Pixel(kClientX + 26, kClientY + 20), SchemeColor(scheme::kWinBackground));
}

TEST(SpinControl, StepsStopExactlyAtTheEnds) {
  ResetToolkitState();
  // The range is 0 to 10 with step 3, so steps that overshoot must stop at the end: 1 - 3 gives 0
  // and 8 + 3 gives 10. SetValue(42) is limited the same way.
  SpinControl spin(0, 0, 20, 0, 14, 14, 1, 0, 10, 3, 17, 16);
  EXPECT_EQ(spin.Value, 0);
  spin.Value = 1;
  spin.Decrease();
  EXPECT_EQ(spin.Value, 0);
  spin.Value = 8;
  spin.Increase();
  EXPECT_EQ(spin.Value, 10);
  spin.SetValue(42);
  EXPECT_EQ(spin.Value, 10);
  // A step of 0 would leave the buttons without effect, so it becomes 1, here and in the
  // constructor.
  spin.SetStep(0);
  EXPECT_EQ(spin.StepValue, 1);
  SpinControl noStep(0, 0, 0, 0, 14, 14, 1, 0, 10, 0, 0, 30);
  EXPECT_EQ(noStep.StepValue, 1);
  EXPECT_EQ(noStep.DownButton, nullptr);
  EXPECT_EQ(noStep.X2, 14);
}

TEST_F(UiTest, AScrollBarWithAnEmptyRangeDrawsAsIfItHadOneMore) {
  auto* bar = Add(std::make_unique<VScrollBar>(10, 10, 25, 200, 14, 7, 5, 5, 1));
  Show();
  // The range 5 to 5 becomes 5 to 6, which leaves one step to take: the arrow goes to 6 and the
  // track near the top back to 5.
  EXPECT_EQ(bar->MaxValue, 6);
  RunScript("click " + At(17, 190) + "\n");  // the down arrow
  EXPECT_EQ(bar->Value, 6);
  EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{7});
  RunScript("click " + At(17, 40) + "\n");  // the track near the top
  EXPECT_EQ(bar->Value, 5);
}

TEST_F(UiTest, AHeldControlReportsItsCommandOncePerPress) {
  Add(std::make_unique<Button>(10, 10, 90, 30, 0, 1, "Punkt"));
  auto* box = Add(std::make_unique<CheckBox>(10, 50, 0, 2, true, "An"));
  Add(std::make_unique<RadioGroup>(
      3, NewRadio(10, 80, 0, 31, 2, "Eins", NewRadio(10, 100, 0, 32, 2, "Zwei", nullptr))));
  auto notebook = std::make_unique<Notebook>(200, 10, 500, 200, 0, 0);
  notebook->AddPage("Eins", 0, 41);
  notebook->AddPage("Zwei", 0, 42);
  // The tab's place is read before the notebook is moved into the window, because the local
  // pointer is null afterwards.
  const Button& tab = *notebook->FindPage(42)->Tab;
  const int tabX = tab.X1 + 5, tabY = tab.Y1 + 5;
  Add(std::move(notebook));
  Show();
  struct Case {
    int x, y;
    std::uint16_t command;
  };
  // Each control is held for 600 ms and must not repeat. The third point lies on the label of
  // "Zwei", so the group's command 3 is expected, not 32.
  for (const Case& c : {Case{50, 20, 1}, Case{17, 57, 2}, Case{40, 107, 3}, {tabX, tabY, 42}}) {
    app->seen.clear();
    RunTimed(HoldAt(c.x, c.y, 600));
    EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{c.command}) << c.command;
  }
  EXPECT_EQ(box->Checked, 1);
}

TEST_F(UiTest, AQuickSecondClickDuringTheFirstClicksStepCounts) {
  auto* box = Add(std::make_unique<CheckBox>(10, 10, 0, 2, true, "An"));
  Show();
  // Presses at 20 and 100 ms, releases at 60 and 140 ms: two full clicks, so the box goes on and
  // off again and sends its command twice.
  const int x = kClientX + 17, y = kClientY + 17;
  // The check box's step takes 200 ms; the second click falls within it.
  RunTimed({{10, x, y, -1}, {20, x, y, 1}, {60, x, y, 0}, {100, x, y, 1}, {140, x, y, 0}});
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{2, 2}));
  EXPECT_EQ(box->Checked, 0);
}

TEST_F(UiTest, AHeldScrollArrowRepeats) {
  auto* bar = Add(std::make_unique<VScrollBar>(10, 10, 25, 200, 14, 7, 0, 100, 1));
  Show();
  RunTimed(HoldAt(17, 190, 600));
  EXPECT_GT(bar->Value, 2);
  // How many steps fit into the hold depends on timing, but each must send one command: a value of
  // 5 needs five 7s. The parentheses matter, as braces would make a two-element list.
  EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>(static_cast<std::size_t>(bar->Value), 7));
}

}  // namespace
}  // namespace vdx::toolkit
