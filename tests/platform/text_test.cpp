/*
 * Draws text on the fixture's device and measures it by reading pixels back, instead of comparing
 * with stored pictures. Helpers turn the page into bounding boxes and row masks, which the tests
 * hold against the anchor, the alignment and the sizes the device reports. Font 0 is the bitmap
 * font, fonts 1 and 3 are stroked. Text reaches the device as code page 437 bytes, so umlauts are
 * converted first. A test that compares separate samples calls Reset between them and then sets
 * font or colour anew.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "platform/codepage.h"
#include "support/device_fixture.h"

namespace vdx::platform {
namespace {

using test::DeviceTest;

// Bounding box of everything drawn in colour c.
struct Box {
  // Starts inside out, so the first pixel found sets all four sides; if the colour does not occur,
  // x2 and y2 stay -1.
  int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
};
Box Extent(const GraphicsDevice& dev, int c) {
  Box b;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (dev.ReadPixel(x, y) != c) continue;
      b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    }
  }
  // Both ends are inclusive, so a width is x2 - x1 + 1.
  return b;
}

TEST_F(DeviceTest, BitmapFontIsEightPixelsPerCharacterAtSizeOne) {
  EXPECT_EQ(dev.TextPixelWidth("Hallo"), 40);
  EXPECT_EQ(dev.TextPixelHeight("Hallo"), 8);
  // The third argument is a size factor: 5 characters of 8 pixels are 40 wide at size 1 and 80 at
  // size 2.
  dev.SetFont(0, 0, 2);
  EXPECT_EQ(dev.TextPixelWidth("Hallo"), 80);
  EXPECT_EQ(dev.TextPixelHeight("Hallo"), 16);
}

// The 8 rows of a bitmap glyph as the device draws it, leftmost pixel in bit 7.
std::array<int, 8> GlyphRows(GraphicsDevice& dev, std::uint8_t character) {
  // Without the reset, pixels of the character drawn before would mix into the rows.
  dev.Reset();
  dev.SetDrawColor(15);
  dev.DrawText(0, 0, std::string(1, static_cast<char>(character)));
  std::array<int, 8> rows{};
  for (int y = 0; y < 8; ++y) {
    // x = 0 lands in 0x80 and x = 7 in 0x01, so a row with only its left half lit reads 0xF0.
    for (int x = 0; x < 8; ++x) rows[y] |= (dev.ReadPixel(x, y) != 0) << (7 - x);
  }
  return rows;
}

int Pixels(int row) {
  // std::popcount accepts unsigned types only, hence the cast.
  return std::popcount(static_cast<unsigned>(row));
}

// Code page 850 holds other characters at these places; each test names what makes the
// code page 437 character recognisable.
TEST_F(DeviceTest, BitmapGlyphsAreThoseOfCodePage437) {
  using Rows = std::array<int, 8>;
  const struct {
    std::uint8_t character;
    const char* name;
    // Tests features of the shape, not exact bits. A row standing further right is the smaller
    // number, as 0x33 < 0xCC, which the guillemets case relies on.
    bool (*looksRight)(const Rows&);
  } cases[] = {
      {227, "pi: a bar of six pixels or more",
       [](const Rows& r) {
         return std::any_of(r.begin(), r.end(), [](int v) { return Pixels(v) >= 6; });
       }},
      {251, "root: the top reaches right, the hook the left edge",
       [](const Rows& r) {
         return (r[0] & 0x0F) != 0 &&
                std::any_of(r.begin(), r.end(), [](int v) { return v & 0x80; });
       }},
      {242, "greater-or-equal: a sign above its bar",
       [](const Rows& r) { return (r[0] | r[1] | r[2] | r[3]) != 0; }},
      {181, "box drawing: the vertical line runs through the cell",
       [](const Rows& r) { return (r[0] & r[7]) != 0 && (r[2] & 0x80) != 0; }},
      {155, "cent: the stroke runs through the cell",
       [](const Rows& r) { return (r[0] & r[7]) != 0; }},
      {157, "yen: two arms on top, one stem below",
       [](const Rows& r) { return Pixels(r[0]) == 4 && (r[7] & r[6]) != 0 && Pixels(r[7]) == 2; }},
      {175, "right guillemets: the middle row stands right of the outer ones",
       [](const Rows& r) { return r[3] != 0 && r[3] < r[1] && r[3] < r[5]; }},
  };
  for (const auto& c : cases) {
    const Rows rows = GlyphRows(dev, c.character);
    EXPECT_TRUE(c.looksRight(rows)) << c.name;
  }
}

TEST_F(DeviceTest, BitmapTextStartsAtItsTopLeftCornerAndDrawTextHereAdvances) {
  dev.SetDrawColor(14);
  dev.MoveCursor(100, 50);
  dev.DrawTextHere("H");
  EXPECT_EQ(dev.CursorX(), 108);
  dev.DrawTextHere("H");
  // The second H fills the cell from x 108 to 115, so the box of both letters must end within that
  // cell.
  const Box b = Extent(dev, 14);
  EXPECT_GE(b.x1, 100);
  EXPECT_GE(b.y1, 50);
  EXPECT_LE(b.x2, 115);
  EXPECT_LE(b.y2, 57);
  EXPECT_GT(b.x2, 108);  // the second H
}

TEST_F(DeviceTest, JustificationPlacesTheTextBox) {
  dev.SetDrawColor(2);
  dev.SetTextAlign(2, 0);              // right, bottom
  dev.DrawText(300, 200, "\xDB\xDB");  // full blocks: the box itself
  // Two full blocks are 16 x 8 pixels and the anchor is their last pixel: 300 - 15 = 285 and 200 -
  // 7 = 193.
  const Box b = Extent(dev, 2);
  EXPECT_EQ(b.x2, 300);
  EXPECT_EQ(b.x1, 285);
  EXPECT_EQ(b.y2, 200);
  EXPECT_EQ(b.y1, 193);
  dev.Reset();
  dev.SetDrawColor(2);
  dev.SetTextAlign(1, 1);
  dev.DrawText(300, 200, "\xDB\xDB");
  // An even size has no middle pixel, so the sum of opposite edges is checked: 293 + 308 = 601.
  const Box c = Extent(dev, 2);
  EXPECT_EQ(c.x1 + c.x2, 2 * 300 + 1);  // 16 x 8 pixels: 7 before the anchor, 8 after
  EXPECT_EQ(c.y1 + c.y2, 2 * 200 + 1);
}

TEST_F(DeviceTest, UmlautsAndSharpSDrawInEveryFont) {
  const std::string letters = Utf8ToCp437("äöüÄÖÜß");
  // Each letter takes two bytes in UTF-8 and one after conversion; the loop below draws byte by
  // byte and depends on that.
  ASSERT_EQ(letters.size(), 7u);
  for (int font : {0, 1, 3}) {
    for (char c : letters) {
      dev.Reset();
      dev.SetFont(font, 0, font == 0 ? 1 : 4);
      dev.SetDrawColor(15);
      dev.DrawText(100, 100, std::string(1, c));
      EXPECT_GT(CountColour(15), 4)
          << "font " << font << " char " << int(static_cast<unsigned char>(c));
    }
  }
}

TEST_F(DeviceTest, StrokedUmlautsHaveDotsAboveTheBaseLetter) {
  dev.SetFont(3, 0, 4);
  dev.SetDrawColor(15);
  dev.DrawText(100, 100, "o");
  const Box plain = Extent(dev, 15);
  // Removes the plain letter, whose pixels would count for the umlaut. No colour is set
  // afterwards, so the test relies on colour 15 being current after a reset.
  dev.Reset();
  dev.SetFont(3, 0, 4);
  dev.DrawText(100, 100, Utf8ToCp437("ö"));
  const Box umlaut = Extent(dev, 15);
  // The dots must start at least two pixels higher, while baseline and width stay those of the
  // plain letter.
  EXPECT_LT(umlaut.y1, plain.y1 - 1);
  EXPECT_EQ(umlaut.y2, plain.y2);
  EXPECT_EQ(dev.TextPixelWidth(Utf8ToCp437("ö")), dev.TextPixelWidth("o"));
}

TEST_F(DeviceTest, StrokedTextsFitWhereTheProgramPlacesThem) {
  dev.SetFont(3, 0, 2);
  // The text starts at x 175 and may reach 505, which leaves it 330 pixels.
  EXPECT_LE(175 + dev.TextPixelWidth("ACHTUNG! Fehler bei der Eingabe!"), 505);
  EXPECT_LE(185 + dev.TextPixelWidth(Utf8ToCp437("Bitte warten! Berechnung läuft!")), 505);
  dev.SetFont(1, 0, 4);
  EXPECT_LE(15 + dev.TextPixelWidth("VORLANDIX VERSION 2.0"), 600);
  EXPECT_LE(dev.TextPixelHeight("V"), 90);
  for (char c : std::string("MERIDOSTAPRESENTSVORLANDIX")) {
    EXPECT_LE(dev.TextPixelWidth(std::string(1, c)), 55) << c;
  }
  dev.SetFont(1, 0, 3);
  EXPECT_LE(dev.TextPixelHeight("EINGABE"), 30);
  // Every stroked size grows with its factor.
  int previous = 0;
  // Starting from 0, size 1 must have some width and each further size must be strictly wider.
  for (int size = 1; size <= 10; ++size) {
    dev.SetFont(1, 0, size);
    EXPECT_GT(dev.TextPixelWidth("VORLANDIX"), previous) << size;
    previous = dev.TextPixelWidth("VORLANDIX");
  }
}

TEST_F(DeviceTest, StrokedTextTopAlignedStartsAtTheAnchor) {
  dev.SetFont(1, 0, 4);
  dev.SetDrawColor(15);
  dev.DrawText(50, 100, "H");
  const Box b = Extent(dev, 15);
  EXPECT_NEAR(b.y1, 100, 1);
  // Strokes may miss the reported height by up to two pixels; sideways they have to stay within
  // the reported width.
  EXPECT_NEAR(b.y2 - b.y1 + 1, dev.TextPixelHeight("H"), 2);
  EXPECT_GE(b.x1, 50);
  EXPECT_LE(b.x2, 50 + dev.TextPixelWidth("H"));
}

}  // namespace
}  // namespace vdx::platform
