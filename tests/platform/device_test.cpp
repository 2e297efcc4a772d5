/*
 * Exercises the 640 x 480, 16-colour graphics device through its public calls: opening, drawing,
 * clipping, flood fill, saved rectangles, plane writes, palette and pages. A typical test draws,
 * then reads pixels back with ReadPixel, or takes the page from PagePixels when it needs absolute
 * positions or a whole-screen comparison. Drawing calls depend on state set before them, such as
 * colour, fill, XOR mode, viewport and draw page, so tests that reuse the device call Reset or
 * restore the viewport before they read. Block and plane operations are checked against slower
 * per-pixel or FillRect results.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/fonts.h"
#include "support/device_fixture.h"
#include "support/scratch_folder.h"

namespace vdx::platform {
namespace {

using test::DeviceTest;

TEST_F(DeviceTest, OpensInTheEgaPaletteWithTheWholeScreenAsViewport) {
  EXPECT_EQ(dev.MaxColor(), 15);
  EXPECT_EQ(dev.CurrentClipView(), (ClipView{0, 0, 639, 479, true}));
  // A colour reaches the screen in two steps: its palette register names a DAC entry, and that
  // entry holds the RGB value. Colour 6 goes through register value 20 to brown (42, 21, 0), so a
  // wrong register would show a wrong colour even with a correct DAC.
  const int registers[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(dev.PaletteRegister(c), registers[c]);
  EXPECT_EQ(dev.ShownColor(6), (Rgb6{42, 21, 0}));   // brown
  EXPECT_EQ(dev.ShownColor(8), (Rgb6{21, 21, 21}));  // dark grey
  EXPECT_EQ(dev.ShownColor(9), (Rgb6{21, 21, 63}));
  EXPECT_EQ(dev.ShownColor(15), (Rgb6{63, 63, 63}));
}

TEST(DeviceOpen, AnUnreadableFontIsAClearErrorAndTheDeviceStaysClosed) {
  // The driver folder is searched first, so a broken font there is what gets read.
  const test::ScratchFolder folder("vdx_broken_fonts");
  // The temporary stream is closed at the end of this statement, so the garbage is on disk before
  // OpenDevice looks for the font.
  std::ofstream(folder / "futural.jhf") << "12345  3 garbage";
  GraphicsDevice device;
  EXPECT_FALSE(device.OpenDevice(folder.Path().string()));
  EXPECT_FALSE(device.IsOpen());
  EXPECT_NE(device.OpenError().find("futural.jhf"), std::string::npos) << device.OpenError();
  // With the broken font gone, the same object must open: a failed attempt may not spoil a later
  // one. This needs the fonts to be found in some other place than the driver folder.
  std::filesystem::remove_all(folder.Path());
  EXPECT_TRUE(device.OpenDevice(folder.Path().string())) << device.OpenError();
}

TEST(DeviceOpen, FontLookupNamesNothingWhenTheFileIsNowhere) {
  EXPECT_EQ(FindFontFile("/nonexistent", "none.jhf", "/nonexistent-too"), "");
  // Needs the Hershey fonts installed on the machine that runs the test.
  EXPECT_NE(FindFontFile("/nonexistent", "futural.jhf", "/usr/share/hershey-fonts"), "");
}

TEST_F(DeviceTest, LinesDrawBothEndPoints) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Horizontal, vertical, sloped, the same slope reversed, a single point, and corner to corner
  // across the screen.
  const Case cases[] = {{10, 10, 100, 10}, {10, 10, 10, 100}, {5, 7, 300, 200},
                        {300, 200, 5, 7},  {50, 50, 50, 50},  {0, 479, 639, 0}};
  for (const Case& c : cases) {
    dev.Reset();
    dev.SetDrawColor(14);
    dev.DrawLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(dev.ReadPixel(c.x1, c.y1), 14) << c.x1 << "," << c.y1;
    EXPECT_EQ(dev.ReadPixel(c.x2, c.y2), 14) << c.x2 << "," << c.y2;
  }
}

TEST_F(DeviceTest, XorDrawnTwiceRestoresTheScreen) {
  dev.SetFill(1, 3);
  dev.FillRect(0, 0, 320, 240);
  const std::vector<std::uint8_t> before(dev.PagePixels(0).begin(), dev.PagePixels(0).end());
  dev.SetXorMode(1);
  dev.SetDrawColor(12);
  // Two passes toggle each pixel an even number of times, so the comparison below holds even if
  // one rectangle toggles its corners twice. That is why a single rectangle is checked separately
  // afterwards: a corner toggled twice would read 12 ^ 12 = 0.
  for (int pass = 0; pass < 2; ++pass) {
    dev.DrawLine(0, 0, 639, 479);
    dev.DrawLine(100, 300, 100, 300);
    dev.DrawRect(10, 10, 400, 300);
    dev.DrawRect(50, 50, 50, 90);  // degenerate: a line
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), dev.PagePixels(0).begin()));
  // Corners of an XOR rectangle are drawn, not cancelled.
  dev.DrawRect(500, 400, 520, 420);
  EXPECT_EQ(dev.ReadPixel(500, 400), 12);
  EXPECT_EQ(dev.ReadPixel(520, 420), 12);
}

TEST_F(DeviceTest, ViewportMovesAndClipsDrawing) {
  // Coordinates now count from (100, 50). The line at y 10 lands on screen row 60 and would run
  // from x 50 to 600, but is cut to 100..199; the fill from (90, 90) starts at (190, 140) and ends
  // at the viewport corner (199, 149).
  dev.SetClipView(100, 50, 199, 149, true);
  dev.SetDrawColor(4);
  dev.DrawLine(-50, 10, 500, 10);
  dev.SetFill(1, 2);
  dev.FillRect(90, 90, 300, 300);
  // Back to the whole screen, so that the coordinates read below are absolute.
  dev.SetClipView(0, 0, 639, 479, true);
  EXPECT_EQ(dev.ReadPixel(100, 60), 4);  // relative x 0
  EXPECT_EQ(dev.ReadPixel(199, 60), 4);
  EXPECT_EQ(dev.ReadPixel(99, 60), 0);
  EXPECT_EQ(dev.ReadPixel(200, 60), 0);
  EXPECT_EQ(dev.ReadPixel(190, 140), 2);
  EXPECT_EQ(dev.ReadPixel(199, 149), 2);
  EXPECT_EQ(dev.ReadPixel(200, 149), 0);
  EXPECT_EQ(dev.ReadPixel(199, 150), 0);

  // Without the clip flag only the screen edge clips.
  dev.SetClipView(600, 0, 639, 479, false);
  // 600 - 10 = 590 is left of the viewport yet on the screen, so it is drawn; 600 + 100 = 700 in
  // the next call is beyond column 639.
  dev.SetPixel(-10, 5, 9);
  dev.SetPixel(100, 5, 9);  // off the screen: dropped
  dev.SetClipView(0, 0, 639, 479, true);
  EXPECT_EQ(dev.ReadPixel(590, 5), 9);
  EXPECT_EQ(CountColour(9), 1);
}

TEST_F(DeviceTest, FarCoordinatesDrawOnlyTheirVisiblePartAndEndQuickly) {
  // The value fits an int, but the distance from -kHuge to kHuge is 4,000,000,000 and does not.
  // Plain int differences or sums with the viewport origin would overflow, and stepping through
  // the points one by one would take far too long.
  constexpr int kHuge = 2'000'000'000;
  dev.SetDrawColor(3);
  dev.DrawLine(-kHuge, 5, kHuge, 5);
  dev.DrawLine(7, -kHuge, 7, kHuge);
  dev.DrawLine(-kHuge, -kHuge, kHuge, kHuge);  // the diagonal through (0, 0)
  EXPECT_EQ(dev.ReadPixel(0, 5), 3);
  EXPECT_EQ(dev.ReadPixel(639, 5), 3);
  EXPECT_EQ(dev.ReadPixel(7, 0), 3);
  EXPECT_EQ(dev.ReadPixel(7, 479), 3);
  EXPECT_EQ(dev.ReadPixel(300, 300), 3);
  dev.SetClipView(kHuge, kHuge, kHuge, kHuge, false);
  dev.SetPixel(kHuge, kHuge, 4);
  dev.FillRect(-kHuge, -kHuge, kHuge, kHuge);
  dev.DrawCircle(0, 0, kHuge);
  dev.DrawText(kHuge, 0, "far");
  dev.FloodArea(kHuge, kHuge, 1);
  dev.SetClipView(0, 0, 639, 479, true);
  EXPECT_EQ(CountColour(4), 0);
  // Eleven pixels wide and wholly off the screen: the block still has a size, and saving it
  // succeeds.
  std::vector<std::uint8_t> block(dev.SaveRectSize(kHuge - 10, 0, kHuge, 0));
  EXPECT_TRUE(dev.SaveRect(kHuge - 10, 0, kHuge, 0, block));
  // A width of 4,000,000,001 pixels must give size 0, not a wrapped number.
  EXPECT_EQ(dev.SaveRectSize(-kHuge, 0, kHuge, 0), 0u);
}

TEST_F(DeviceTest, FillRectTakesReversedCornersAndPatternZeroClears) {
  dev.SetFill(1, 5);
  dev.FillRect(30, 40, 10, 20);
  EXPECT_EQ(dev.ReadPixel(10, 20), 5);
  EXPECT_EQ(dev.ReadPixel(30, 40), 5);
  // Both corners belong to the rectangle: columns 10..30 and rows 20..40 are 21 each.
  EXPECT_EQ(CountColour(5), 21 * 21);
  // Pattern 0 paints background, so the fill colour 5 must not appear.
  dev.SetFill(0, 5);
  dev.FillRect(10, 20, 30, 40);
  EXPECT_TRUE(PageIsBlank());
}

TEST_F(DeviceTest, FloodAreaStaysInsideItsBorder) {
  dev.SetDrawColor(15);
  dev.DrawCircle(200, 200, 40);
  dev.DrawRect(400, 100, 500, 200);
  dev.SetFill(1, 1);
  dev.FloodArea(200, 200, 15);
  EXPECT_EQ(dev.ReadPixel(200, 200), 1);
  EXPECT_EQ(dev.ReadPixel(200, 162), 1);   // just inside the top
  EXPECT_EQ(dev.ReadPixel(200, 160), 15);  // the border itself
  EXPECT_EQ(dev.ReadPixel(200, 158), 0);   // outside
  EXPECT_EQ(dev.ReadPixel(450, 150), 0);   // the other shape
  EXPECT_EQ(dev.ReadPixel(172, 172), 1);   // diagonal parts of the circle do not leak
  EXPECT_EQ(dev.ReadPixel(165, 165), 0);
  // Seeding on the border, or filling with the border colour, ends and changes nothing.
  const int blueBefore = CountColour(1);
  dev.FloodArea(200, 160, 15);
  EXPECT_EQ(CountColour(1), blueBefore);
  // Fill and border colour are both 15 here. The inside of the rectangle takes the colour, while
  // (399, 150), one pixel left of its edge, stays 0.
  dev.SetFill(1, 15);
  dev.FloodArea(450, 150, 15);
  EXPECT_EQ(dev.ReadPixel(450, 150), 15);
  EXPECT_EQ(dev.ReadPixel(399, 150), 0);
}

TEST_F(DeviceTest, FloodAreaOfTheWholeScreenIsIterative) {
  dev.SetFill(1, 6);
  // Nothing on the blank page has the border colour, so the fill runs to the screen edges. At
  // 307,200 pixels, one recursive call for each pixel could exhaust the stack.
  dev.FloodArea(320, 240, 15);
  EXPECT_EQ(CountColour(6), 640 * 480);
}

TEST_F(DeviceTest, ArcsRunCounterClockwiseFromThreeOClock) {
  dev.SetDrawColor(15);
  dev.DrawArc(100, 100, 45, 225, 20);
  dev.SetDrawColor(8);
  // The end angle is smaller than the start, so this arc passes through 0 degrees and covers the
  // half that the first one left out.
  dev.DrawArc(100, 100, 225, 45, 20);
  EXPECT_EQ(dev.ReadPixel(100, 80), 15);  // 90 degrees: top
  EXPECT_EQ(dev.ReadPixel(80, 100), 15);  // 180: left
  EXPECT_EQ(dev.ReadPixel(100, 120), 8);  // 270: bottom
  EXPECT_EQ(dev.ReadPixel(120, 100), 8);  // 0: right
  dev.Reset();
  // No colour is set after Reset, so reading 15 below also shows that Reset replaced the 8 used
  // before.
  dev.DrawArc(100, 100, 0, 90, 10);
  EXPECT_EQ(dev.ReadPixel(100, 90), 15);
  EXPECT_EQ(dev.ReadPixel(110, 100), 15);
  EXPECT_EQ(dev.ReadPixel(100, 110), 0);
  EXPECT_EQ(dev.ReadPixel(90, 100), 0);
}

TEST_F(DeviceTest, SavedRectangleRestoresExactlyAndHoldsPlanarBytes) {
  for (int x = 0; x < 40; ++x) {
    for (int y = 0; y < 10; ++y) dev.SetPixel(x + 3, y + 5, (x * 7 + y) & 15);
  }
  const int x1 = 3, y1 = 5, x2 = 42, y2 = 14;  // 40 x 10, an unaligned left edge
  const std::size_t size = dev.SaveRectSize(x1, y1, x2, y2);
  // A 4-byte header, then for each of the 10 rows 4 planes of 40 / 8 = 5 bytes: 204 in all. The
  // header holds width and height less one, low byte first, hence 39 and 9 below.
  EXPECT_EQ(size, 4u + 10 * 4 * 5);
  std::vector<std::uint8_t> block(size);
  ASSERT_TRUE(dev.SaveRect(x1, y1, x2, y2, block));
  EXPECT_EQ(block[0] | block[1] << 8, 39);
  EXPECT_EQ(block[2] | block[3] << 8, 9);
  // Row 0, pixel 0 has colour 0, pixel 1 colour 7 (planes 0..2), pixel 2 colour 14.
  const std::uint8_t* row0 = block.data() + 4;
  // The mask 0xE0 keeps the first three pixels, leftmost in bit 7. Plane 0 has a bit for colour 7
  // but none for 14, giving 0x40; plane 3 has the reverse, giving 0x20; planes 1 and 2 have both,
  // giving 0x60.
  for (int plane = 0; plane < 4; ++plane) {
    const int p1 = (7 >> plane) & 1, p2 = (14 >> plane) & 1;
    EXPECT_EQ(row0[plane * 5] & 0xE0, (p1 << 6) | (p2 << 5)) << plane;
  }
  const std::vector<std::uint8_t> before(dev.PagePixels(0).begin(), dev.PagePixels(0).end());
  dev.SetFill(1, 9);
  dev.FillRect(0, 0, 100, 100);
  ASSERT_TRUE(dev.RestoreRect(x1, y1, block, 0));
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) EXPECT_EQ(dev.ReadPixel(x, y), before[y * 640 + x]);
  }
  EXPECT_EQ(dev.ReadPixel(x2 + 1, y1), 9);  // nothing beyond the block
}

TEST_F(DeviceTest, SavedRectangleBeyondTheScreenReadsZeroAndShortBlocksAreRefused) {
  dev.SetFill(1, 15);
  dev.FillRect(632, 0, 639, 0);
  // Sixteen pixels, half of them past column 639, make two bytes per plane row: the first comes
  // from the filled pixels and the second must be zero.
  std::vector<std::uint8_t> block(dev.SaveRectSize(632, 0, 647, 0));
  ASSERT_TRUE(dev.SaveRect(632, 0, 647, 0, block));
  EXPECT_EQ(block[4], 0xFF);
  EXPECT_EQ(block[5], 0x00);
  std::vector<std::uint8_t> small(block.begin(), block.end() - 1);
  EXPECT_FALSE(dev.SaveRect(632, 0, 647, 0, small));
  EXPECT_FALSE(dev.RestoreRect(0, 0, small, 0));
  // Three bytes cannot even hold the 4-byte header.
  EXPECT_FALSE(dev.RestoreRect(0, 0, std::span<const std::uint8_t>(block.data(), 3), 0));
}

// The block as the per-pixel definition reads it: ReadPixel (0 off the screen) into planes.
std::vector<std::uint8_t> PixelByPixelBlock(const GraphicsDevice& dev, int x1, int y1, int w,
                                            int h) {
  // Rows are padded to whole bytes: a width of 9 takes 2 bytes in each plane.
  const int n = (w + 7) / 8;
  std::vector<std::uint8_t> block(4 + static_cast<std::size_t>(h) * 4 * n, 0);
  block[0] = static_cast<std::uint8_t>((w - 1) & 0xFF);
  block[1] = static_cast<std::uint8_t>((w - 1) >> 8);
  block[2] = static_cast<std::uint8_t>((h - 1) & 0xFF);
  block[3] = static_cast<std::uint8_t>((h - 1) >> 8);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const int colour = dev.ReadPixel(x1 + col, y1 + row);
      for (int plane = 0; plane < 4; ++plane) {
        if (!(colour >> plane & 1)) continue;
        // The planes of one row lie one after another, n bytes each, before the next row begins.
        std::uint8_t& bits = block[4 + static_cast<std::size_t>((row * 4 + plane) * n + col / 8)];
        bits = static_cast<std::uint8_t>(bits | 0x80 >> (col % 8));
      }
    }
  }
  return block;
}

TEST_F(DeviceTest, SavedAndRestoredRectanglesMatchThePixelByPixelDefinition) {
  // The generator's sequence is fixed by the seed, but the standard leaves the distribution's
  // algorithm open, so another standard library may draw other pictures.
  std::mt19937 random(14);
  const auto any = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 300; ++round) {
    dev.Reset();
    for (int i = 0; i < 40; ++i) {
      dev.SetFill(1, any(0, 15));
      dev.FillRect(any(0, 639), any(0, 479), any(0, 639), any(0, 479));
    }
    for (int i = 0; i < 2000; ++i) dev.SetPixel(any(0, 639), any(0, 479), any(0, 15));
    const int vx = any(0, 600), vy = any(0, 440);
    dev.SetClipView(vx, vy, any(vx, 639), any(vy, 479), any(0, 1) == 1);
    // The ranges reach past the screen on every side, so blocks lie partly or wholly outside it.
    const int x1 = any(-700, 660), y1 = any(-500, 500), w = any(1, 120), h = any(1, 40);
    std::vector<std::uint8_t> block(dev.SaveRectSize(x1, y1, x1 + w - 1, y1 + h - 1));
    // The x corners are swapped on purpose; the block must be the same as for ordered corners.
    ASSERT_TRUE(dev.SaveRect(x1 + w - 1, y1, x1, y1 + h - 1, block));
    ASSERT_EQ(block, PixelByPixelBlock(dev, x1, y1, w, h)) << round;

    // Restoring, with random padding bits, somewhere else in a random mode.
    for (std::size_t i = 4; i < block.size(); ++i)
      block[i] = static_cast<std::uint8_t>(any(0, 255));
    const int rx = any(-200, 660), ry = any(-100, 500), mode = any(0, 4);
    const std::vector<std::uint8_t> before(dev.PagePixels(0).begin(), dev.PagePixels(0).end());
    ASSERT_TRUE(dev.RestoreRect(rx, ry, block, mode));
    const ClipView view = dev.CurrentClipView();
    const int n = (w + 7) / 8;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        // Undoes the placement: a screen pixel less the viewport origin and the restore position
        // gives its column and row in the block. The origin counts even when clipping is off.
        const int col = x - view.x1 - rx, row = y - view.y1 - ry;
        const bool inside =
            col >= 0 && col < w && row >= 0 && row < h &&
            (!view.clip || (x <= view.x2 && y <= view.y2 && x >= view.x1 && y >= view.y1));
        int expected = before[y * 640 + x];
        if (inside) {
          int c = 0;
          for (int plane = 0; plane < 4; ++plane)
            c |= (block[4 + (row * 4 + plane) * n + col / 8] >> (7 - col % 8) & 1) << plane;
          // In mode order: replace, XOR, OR, AND and inverted. The mask 15 keeps the inverted
          // colour within four bits.
          const int modes[5] = {c, expected ^ c, expected | c, expected & c, ~c & 15};
          expected = modes[mode];
        }
        // Compares the whole page, so a stray write outside the block fails as well; ASSERT stops
        // at the first wrong pixel instead of reporting thousands.
        ASSERT_EQ(dev.PagePixels(0)[y * 640 + x], expected) << round << ' ' << x << ' ' << y;
      }
    }
  }
}

TEST_F(DeviceTest, PlaneWritesGiveTheSamePixelsAsSetPixel) {
  dev.SetPixel(16, 2, 3);
  // A plane row has 640 / 8 = 80 bytes, so this offset is row 2, pixels 16 to 23. Mask 0x3C has
  // bits 5 to 2 set, which are pixels 18 to 21 as bit 7 is the leftmost.
  dev.WritePlaneByte(2 * 80 + 2, 0x3C, 10, PlaneFunction::Replace);
  for (int x = 16; x < 24; ++x) {
    const bool masked = x >= 18 && x <= 21;
    EXPECT_EQ(dev.ReadPixel(x, 2), masked ? 10 : (x == 16 ? 3 : 0)) << x;
  }
  dev.WritePlaneByte(2 * 80 + 2, 0xC0, 6, PlaneFunction::Xor);
  EXPECT_EQ(dev.ReadPixel(16, 2), 3 ^ 6);
  EXPECT_EQ(dev.ReadPixel(17, 2), 6);
  // Pixel 16 is now 3 ^ 6 = 5, without bit 1; pixel 17 is 6 and pixels 18 to 21 are 10, with it.
  // That sets bits 6 to 2, or 0x7C.
  EXPECT_EQ(dev.ReadPlaneByte(1, 2 * 80 + 2), 0x7C);  // bit 1 of 6 and of 10 (x4)
  EXPECT_EQ(dev.ReadPlaneByte(3, 2 * 80 + 2), 0x3C);
  EXPECT_EQ(dev.ReadPlaneByte(0, -1), 0);
}

TEST_F(DeviceTest, MaskedPlaneFillMatchesFillRect) {
  struct Span {
    int x1, x2;
  };
  for (const Span span : {Span{3, 21}, Span{9, 13}, Span{0, 639}, Span{16, 23}}) {
    dev.Reset();
    dev.SetFill(1, 11);
    dev.FillRect(span.x1, 10, span.x2, 12);
    const std::vector<std::uint8_t> generic(dev.PagePixels(0).begin(), dev.PagePixels(0).end());
    dev.Reset();
    for (int y = 10; y <= 12; ++y) {
      for (int byte = span.x1 / 8; byte <= span.x2 / 8; ++byte) {
        // The first byte loses the pixels left of the span and the last one those right of it.
        // Both cuts apply when the span lies in one byte: 9..13 gives 0x7F & 0xFC = 0x7C.
        std::uint8_t mask = 0xFF;
        if (byte == span.x1 / 8) mask &= static_cast<std::uint8_t>(0xFF >> (span.x1 % 8));
        if (byte == span.x2 / 8) mask &= static_cast<std::uint8_t>(0xFF << (7 - span.x2 % 8));
        dev.WritePlaneByte(y * 80 + byte, mask, 11, PlaneFunction::Replace);
      }
    }
    EXPECT_TRUE(std::equal(generic.begin(), generic.end(), dev.PagePixels(0).begin()))
        << span.x1 << ".." << span.x2;
  }
}

TEST_F(DeviceTest, PaletteChangesTheDacEntryThatShowsTheColour) {
  dev.SetPaletteRGB(6, 1, 2, 3);
  // Colour 6 is shown through DAC entry 20, so that entry changes and not entry 6.
  EXPECT_EQ(dev.DacEntry(20), (Rgb6{1, 2, 3}));
  EXPECT_EQ(dev.ShownColor(6), (Rgb6{1, 2, 3}));
  EXPECT_EQ(dev.DacEntry(6), (Rgb6{42, 42, 0}));  // the EGA entry 6 stays
  std::vector<Rgb6> block(3);
  dev.ReadDacBlock(19, block);
  // The block starts at entry 19, so index 1 is entry 20.
  EXPECT_EQ(block[1], (Rgb6{1, 2, 3}));
}

TEST_F(DeviceTest, SecondPageIsDrawnWithoutTouchingTheShownOne) {
  const auto generation = dev.Generation();
  dev.SetDrawPage(1);
  dev.SetPixel(5, 5, 12);
  std::vector<std::uint8_t> block(dev.SaveRectSize(5, 5, 5, 5));
  ASSERT_TRUE(dev.SaveRect(5, 5, 5, 5, block));
  dev.SetDrawPage(0);
  EXPECT_EQ(dev.ReadPixel(5, 5), 0);
  // Drawing on the hidden page must not advance the counter, as the shown picture is the same.
  EXPECT_EQ(dev.Generation(), generation);
  // The block was saved from page 1 and is put on page 0, so saved data does not depend on the
  // page it came from.
  ASSERT_TRUE(dev.RestoreRect(7, 7, block, 0));
  EXPECT_EQ(dev.ReadPixel(7, 7), 12);
}

}  // namespace
}  // namespace vdx::platform
