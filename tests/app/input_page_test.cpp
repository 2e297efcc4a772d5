/*
 * Checks the input page as the fixture builds it: the order in which the focus goes round its
 * fields, the rectangles of selected controls, and the texts and values they start with. InputWalk
 * gives the expected round for both states of the labels' "Komplett.." box, and the first test
 * clears that box between two rounds to compare both. The other tests only read the page.
 */
#include <gtest/gtest.h>

#include "page_fixture.h"
#include "toolkit/combo_box.h"
#include "toolkit/editor.h"
#include "toolkit/scroll.h"

namespace vdx::app {
namespace {

using Commands = std::vector<std::uint16_t>;

// The focus round of the input page; a column under a checked "Komplett.." box keeps only
// its step fields.
Commands InputWalk(bool labelsOpen) {
  // The order is not numeric: 126 comes before the label fields, 114 and 115 after them. Fields
  // 110 to 113 and 122 to 125 are in neither variant, because only the labels' box is ever cleared
  // here.
  return Joined({{105},
                 Span(106, 109),
                 {126},
                 labelsOpen ? Span(116, 121) : Span(120, 121),
                 Span(114, 115),
                 {200, 127, 174},
                 Span(128, 136),
                 {166, 137, 138, 139, 140, 173, 142, 143, 202}});
}

TEST_F(PageTest, InputFocusWalksInInsertionOrderPastStaticFields) {
  EXPECT_EQ(FocusRound(page::kInput), InputWalk(false));
  // The box is set directly and no command runs, so SetInputFieldKinds has to bring the field
  // kinds into line before the second round.
  SetBoxChecked(*notebook, page::kInput, input::kCompleteLabels, false);
  SetInputFieldKinds(*app, *notebook);
  EXPECT_EQ(FocusRound(page::kInput), InputWalk(true));
}

TEST_F(PageTest, InputControlsStandWhereThePageOriginPutsThem) {
  // The page origin lies at (6, 26) of the window's client area.
  struct Case {
    std::uint16_t command;
    int x1, y1, x2, y2;
  };
  // The origin is already added in: field 105 at (56, 66) lies 50 to the right of and 40 below the
  // page origin.
  const Case cases[] = {
      {105, 56, 66, 616, 80},    {106, 101, 106, 201, 120}, {109, 101, 166, 201, 180},
      {126, 226, 186, 326, 200}, {121, 361, 206, 461, 220}, {115, 486, 206, 586, 220},
      {200, 21, 271, 151, 331},  {2000, 61, 271, 111, 331}, {130, 396, 286, 466, 300},
      {136, 396, 326, 466, 340}, {173, 11, 432, 166, 447},  {202, 171, 432, 486, 447},
  };
  toolkit::NotebookPage* inputPage = notebook->FindPage(page::kInput);
  for (const Case& c : cases) {
    const toolkit::View* view = inputPage->FindByCommand(c.command);
    ASSERT_NE(view, nullptr) << c.command;
    EXPECT_EQ((std::array{view->X1, view->Y1, view->X2, view->Y2}),
              (std::array{c.x1, c.y1, c.x2, c.y2}))
        << c.command;
  }
  // Counts the children without focus too: the round with the labels closed visits 31 of these 70.
  EXPECT_EQ(inputPage->Children().Count(), 70);
}

TEST_F(PageTest, InputStartValues) {
  const auto text = [&](std::uint16_t c) { return FieldText(*notebook, page::kInput, c); };
  EXPECT_EQ(text(105), "sin(x)");
  // Each number is the first of a column's four corner fields, so 106 is checked together with
  // 109.
  for (std::uint16_t first : std::initializer_list<std::uint16_t>{106, 110, 116, 122}) {
    EXPECT_EQ(text(first), "-10");
    EXPECT_EQ(text(static_cast<std::uint16_t>(first + 3)), "10");
  }
  EXPECT_EQ(text(121), "1");
  EXPECT_EQ(text(126), "1");
  for (std::uint16_t c = 128; c <= 136; ++c) EXPECT_EQ(text(c), "0");
  for (std::uint16_t box : std::initializer_list<std::uint16_t>{127, 166, 174, 138, 139, 140})
    EXPECT_TRUE(BoxChecked(*notebook, page::kInput, box));
  EXPECT_FALSE(BoxChecked(*notebook, page::kInput, 137));
  auto* spin = FindOnPage<toolkit::SpinControl>(*notebook, page::kInput, 200);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->Value, 14);
  EXPECT_EQ((std::pair{spin->MinValue, spin->MaxValue}), (std::pair{0.0, 15.0}));
  auto* combo = FindOnPage<toolkit::ComboBox>(*notebook, page::kInput, 105);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->LineWidth, 255);
  EXPECT_FALSE(combo->DropList->AllowDuplicates);
}

}  // namespace
}  // namespace vdx::app
