/*
 * Checks the fast drawing routines against the device's own fill and the look of boxes, circles
 * and marked text. The comparisons draw the same thing twice through PageAfter, which resets the
 * device and paints the page in colour 3 each time, and then compare all pixels. A drawing passed
 * to it must therefore set its own viewport and colours. The other tests draw straight on the page
 * from the fixture and read single pixels or small cells.
 */
#include "toolkit/draw_helpers.h"

#include <functional>

#include "device_fixture.h"

namespace vdx::toolkit {
namespace {

using FastFillTest = DeviceTest;

// The page after drawing on a background of colour 3, so untouched pixels stand out.
std::vector<std::uint8_t> PageAfter(const std::function<void()>& draw) {
  auto& device = platform::Device();
  // The reset comes first so that a viewport left by an earlier drawing can't shift or clip the
  // background.
  device.Reset();
  device.SetFill(1, 3);
  device.FillRect(0, 0, 639, 479);
  draw();
  // Copied, because the next call draws over the same page.
  const auto pixels = device.PagePixels(0);
  return {pixels.begin(), pixels.end()};
}

TEST_F(FastFillTest, ColumnsInsideOneByteFillOnlyThoseColumns) {
  Dev().SetFill(1, 3);
  Dev().FillRect(0, 0, 639, 479);
  Dev().SetFill(1, 5);
  // Columns 10 to 13 lie within the eight columns 8 to 15 that share a byte, so 8, 9, 14 and 15
  // must survive a write to it. The loop also covers the neighbouring bytes and the rows above and
  // below.
  FastFillRect(10, 20, 13, 21);
  for (int x = 6; x <= 17; ++x) {
    const int expected = x >= 10 && x <= 13 ? 5 : 3;
    EXPECT_EQ(Pixel(x, 20), expected) << x;
    EXPECT_EQ(Pixel(x, 21), expected) << x;
    EXPECT_EQ(Pixel(x, 19), 3) << x;
    EXPECT_EQ(Pixel(x, 22), 3) << x;
  }
}

TEST_F(FastFillTest, GivesTheSamePixelsAsTheDevicesFill) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The edges that matter for a fill by bytes: part of one byte, exactly one (8 to 15), swapped
  // corners, partial bytes around a whole one (3 to 20), one column in each of two bytes (7 to 8),
  // rectangles reaching past the screen, and its last pixel.
  const Case cases[] = {
      {10, 20, 13, 21},  {8, 0, 15, 0},        {13, 21, 10, 20},
      {3, 5, 20, 9},     {0, 0, 639, 479},     {7, 7, 8, 8},
      {-20, -5, 30, 40}, {600, 470, 900, 700}, {639, 479, 639, 479},
  };
  for (const Case& c : cases) {
    const auto generic = PageAfter([&] {
      Dev().SetFill(1, 12);
      Dev().FillRect(c.x1, c.y1, c.x2, c.y2);
    });
    const auto fast = PageAfter([&] {
      Dev().SetFill(1, 12);
      FastFillRect(c.x1, c.y1, c.x2, c.y2);
    });
    EXPECT_EQ(fast, generic) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST_F(FastFillTest, WorksFromTheViewportCornerAndClipsToTheScreenOnly) {
  const auto fast = PageAfter([] {
    // The corner (100, 50) is added to every coordinate: x from -10 to 150 becomes 90 to 250,
    // beyond the viewport on both sides, and is still drawn. The last fill starts at 600 + 100 =
    // 700, past column 639. The expected page is drawn without a viewport, in screen coordinates.
    Dev().SetClipView(100, 50, 200, 150, true);
    Dev().SetFill(1, 9);
    FastFillRect(-10, 0, 150, 4);  // beyond the viewport, within the screen
    Dev().SetDrawColor(10);
    FastHLine(0, 10, 5);
    FastVLine(2, 20, 200);
    FastFillRect(600, 0, 700, 10);  // starts right of the screen: nothing
  });
  const auto expected = PageAfter([] {
    Dev().SetFill(1, 9);
    Dev().FillRect(90, 50, 250, 54);
    Dev().SetFill(1, 10);
    Dev().FillRect(100, 60, 105, 60);
    Dev().FillRect(102, 70, 102, 250);
  });
  EXPECT_EQ(fast, expected);
}

TEST_F(FastFillTest, LeavesThePlaneEnableAndFixedColourAtZero) {
  State().draw.registers.function = platform::PlaneFunction::Xor;
  Dev().SetFill(1, 6);
  FastFillRect(0, 0, 20, 0);
  EXPECT_EQ(State().draw.registers.plane_enable, 0);
  EXPECT_EQ(State().draw.registers.fixed_color, 0);
  // The fill is only asked to leave two registers at zero; this reset must bring back all of them,
  // including the function set to Xor above.
  ResetDrawRegisters();
  EXPECT_EQ(State().draw.registers, DrawRegisters{});
}

using HotTextDrawTest = DeviceTest;

// The colours found in the 8 x 8 cell at (x, y), background 0 left out.
std::vector<int> CellColors(int x, int y) {
  std::vector<int> colors;
  for (int row = y; row < y + 8; ++row) {
    for (int column = x; column < x + 8; ++column) {
      const int color = platform::Device().ReadPixel(column, row);
      // Each colour is listed once, in the order it is met. An empty list means the cell holds
      // only background, and a second entry would reveal a letter drawn in two colours.
      if (color != 0 && std::find(colors.begin(), colors.end(), color) == colors.end()) {
        colors.push_back(color);
      }
    }
  }
  return colors;
}

TEST_F(HotTextDrawTest, MarkedLetterInHotColourTheRestInTheCurrentColour) {
  ColorScheme()[scheme::kHotColor] = 4;
  Dev().SetDrawColor(3);
  // The braces take no cell: the O is at 40, the K at 48 and nothing at 56. Colour and font must
  // be back to what they were.
  DrawHotText(40, 30, "{O}K");
  EXPECT_EQ(CellColors(40, 30), std::vector<int>{4});
  EXPECT_EQ(CellColors(48, 30), std::vector<int>{3});
  EXPECT_EQ(CellColors(56, 30), std::vector<int>{});
  EXPECT_EQ(Dev().CurrentColor(), 3);
  EXPECT_EQ(Dev().CurrentFont(), (platform::TextStyle{0, 0, 1}));
}

TEST_F(HotTextDrawTest, OpenMarkLeavesTheHotColourCurrent) {
  ColorScheme()[scheme::kHotColor] = 13;
  Dev().SetDrawColor(2);
  // Without a closing brace nothing switches back, so colour 13 stays current instead of 2.
  DrawHotText(0, 0, "a{b");
  EXPECT_EQ(CellColors(0, 0), std::vector<int>{2});
  EXPECT_EQ(CellColors(8, 0), std::vector<int>{13});
  EXPECT_EQ(Dev().CurrentColor(), 13);
}

using BoxTest = DeviceTest;

TEST_F(BoxTest, BothVariantsGiveIdenticalPixels) {
  struct Case {
    int x1, y1, x2, y2;
    bool sunken;
    int width, fill;
  };
  // The hard cases have borders too wide for the box: columns 50 to 53 are four, but width 3 on
  // both sides wants six. Both variants must resolve the overlap alike. Width 0 leaves just the
  // fill.
  const Case cases[] = {
      {10, 10, 100, 40, false, 2, 7}, {10, 10, 100, 40, true, 2, 7}, {0, 0, 639, 479, false, 1, 4},
      {50, 60, 53, 90, true, 3, 1},   {5, 5, 30, 20, false, 0, 14},  {20, 20, 24, 24, false, 4, 9},
  };
  for (const Case& c : cases) {
    for (const bool moved : {false, true}) {
      const auto draw = [&](DrawVariant variant) {
        return PageAfter([&] {
          // This viewport ends at the screen's last pixel, so it makes no difference on the right
          // and at the bottom that the fast variant clips to the screen only.
          if (moved) Dev().SetClipView(30, 40, 639, 479, false);
          Dev().SetDrawColor(11);
          DrawBox3D(c.x1, c.y1, c.x2, c.y2, c.sunken, c.width, c.fill, variant);
          EXPECT_EQ(Dev().CurrentColor(), 11);
        });
      };
      EXPECT_EQ(draw(DrawVariant::kFast), draw(DrawVariant::kGeneric))
          << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " width " << c.width;
    }
  }
}

TEST_F(BoxTest, RaisedIsLitTopLeftAndSunkenBottomRight) {
  DrawBox3D(10, 10, 50, 30, false, 2, 7);
  EXPECT_EQ(Pixel(10, 10), 15);
  EXPECT_EQ(Pixel(11, 20), 15);
  EXPECT_EQ(Pixel(50, 30), 8);
  EXPECT_EQ(Pixel(49, 20), 8);
  EXPECT_EQ(Pixel(12, 12), 7);
  EXPECT_EQ(Pixel(48, 28), 7);
  // This box covers the first exactly. (11, 11) was border at width 2 and is fill at width 1.
  DrawBox3D(10, 10, 50, 30, true, 1, 5);
  EXPECT_EQ(Pixel(10, 10), 8);
  EXPECT_EQ(Pixel(50, 30), 15);
  EXPECT_EQ(Pixel(11, 11), 5);
}

TEST_F(BoxTest, OurDeviceUsesTheGenericVariant) {
  // Set to fast first, so the generic result can only come from ChooseDrawVariants.
  SetDrawVariant(DrawVariant::kFast);
  ChooseDrawVariants();
  EXPECT_EQ(CurrentDrawVariant(), DrawVariant::kGeneric);
  EXPECT_FALSE(FastVariant());
  EXPECT_EQ(ChooseVariantFor(16, 638, 478), DrawVariant::kFast);
  EXPECT_EQ(ChooseVariantFor(15, 639, 479), DrawVariant::kGeneric);
}

TEST_F(BoxTest, CurrentBox3DDrawsInTheChosenVariant) {
  const auto fast = PageAfter([] {
    SetDrawVariant(DrawVariant::kFast);
    Dev().SetClipView(100, 100, 120, 120, true);
    CurrentBox3D(0, 0, 40, 40, false, 2, 6);  // fast clips to the screen only
  });
  SetDrawVariant(DrawVariant::kGeneric);
  const auto generic = PageAfter([] {
    Dev().SetClipView(100, 100, 120, 120, true);
    CurrentBox3D(0, 0, 40, 40, false, 2, 6);
  });
  // The box reaches from 100 to 140 on the screen, the viewport only to 120. (130, 130) lies
  // between: the fast variant fills it with 6, the generic one leaves the background 3.
  EXPECT_EQ(fast[130 * 640 + 130], 6);
  EXPECT_EQ(generic[130 * 640 + 130], 3);
}

TEST_F(BoxTest, Round3DIsLitUpperLeftAndFilled) {
  // Centre (100, 100), radius 10: (93, 93) is about 9.9 away and on the rim, (104, 96) about 5.7
  // and inside, (100, 111) is 11 away and untouched.
  DrawRound3D(100, 100, 10, 9);
  EXPECT_EQ(Pixel(93, 93), 15);   // upper left, on the 135 degree line
  EXPECT_EQ(Pixel(107, 107), 8);  // lower right
  EXPECT_EQ(Pixel(100, 100), 9);
  EXPECT_EQ(Pixel(104, 96), 9);
  EXPECT_EQ(Pixel(100, 111), 0);  // outside
}

}  // namespace
}  // namespace vdx::toolkit
