/*
 * Checks the PCX writer from its run-length coder up to whole files. The file tests draw on the
 * shared device, save a rectangle into the test's own working folder and take the result apart
 * with a small decoder written here, so the writer is not checked against itself. One test also
 * passes the file to external image converters and compares their colours with the screen.
 * Rectangles are given in absolute screen coordinates, and their left edge moves down to a
 * multiple of 8 because rows consist of whole plane bytes.
 */
#include "output/pcx.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <vector>

#include "output_fixture.h"

namespace vdx::output {
namespace {

using namespace std::string_literals;

using Bytes = std::vector<std::uint8_t>;

// A count byte is 192 plus the run length, so 63 is the longest run. 74 zeros become 63 + 11,
// written as 255, 0, 203, 0. A single 191 stands for itself, but a single 192 would be read as a
// count and needs 193 in front. In 64 sevens the one left over is again a plain byte.
TEST(PcxRunLength, EncodesRunsOfAtMost63AndMarksHighBytes) {
  struct Case {
    Bytes in, out;
  };
  const Case cases[] = {
      {Bytes(74, 0), {255, 0, 203, 0}},
      {{200}, {193, 200}},
      {{100}, {100}},
      {{191}, {191}},
      {{192}, {193, 192}},
      {Bytes(63, 7), {255, 7}},
      {Bytes(64, 7), {255, 7, 7}},
      {Bytes(127, 255), {255, 255, 255, 255, 193, 255}},
      {{1, 1, 2, 3, 3, 3}, {194, 1, 2, 195, 3}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // The 42 already in the buffer shows that the coder appends and leaves earlier output alone.
    Bytes out{42};
    AppendRunLength(c.in, out);
    EXPECT_EQ(Bytes(out.begin() + 1, out.end()), c.out) << "length " << c.in.size();
  }
}

// The plane rows of a file, decoded.
struct DecodedPcx {
  Bytes header;
  std::vector<Bytes> planeRows;  // row after row, planes 0..3
};

// The caller supplies the row length, which is the number of plane bytes the rectangle touches: x
// = 23 to 607 covers bytes 2 to 75, so 74. The checks are EXPECTs because ASSERT can't be used in
// a function that returns a value.
DecodedPcx Decode(const std::string& file, int bytesPerLine) {
  DecodedPcx pcx;
  pcx.header.assign(file.begin(), file.begin() + std::min<std::size_t>(128, file.size()));
  // A file shorter than its header skips the loop and comes back with no rows and a short header.
  std::size_t i = 128;
  Bytes row;
  while (i < file.size()) {
    const auto byte = static_cast<std::uint8_t>(file[i++]);
    int count = 1;
    std::uint8_t value = byte;
    if (byte >= 192) {
      count = byte - 192;
      // A count at the very end of the file has no value byte; 0 stands in so that the read stays
      // in bounds.
      value = i < file.size() ? static_cast<std::uint8_t>(file[i++]) : 0;
      EXPECT_GT(count, 0);
    }
    for (int k = 0; k < count; ++k) row.push_back(value);
    // Runs never cross a plane row.
    EXPECT_LE(row.size(), static_cast<std::size_t>(bytesPerLine));
    if (row.size() >= static_cast<std::size_t>(bytesPerLine)) {
      pcx.planeRows.push_back(row);
      row.clear();
    }
  }
  // Bytes left over here mean that the last plane row was incomplete.
  EXPECT_TRUE(row.empty());
  return pcx;
}

int Word(const Bytes& header, std::size_t at) {
  return header[at] | header[at + 1] << 8;
}

using PcxTest = OutputTest;

TEST_F(PcxTest, HeaderOfTheGraphAreaHoldsItsBoundsAndTheShownPalette) {
  DrawTestPicture();
  ASSERT_TRUE(WritePcx("GRAPH.PCX", 23, 37, 607, 425));
  const DecodedPcx pcx = Decode(Contents("GRAPH.PCX"), 74);
  const Bytes& h = pcx.header;
  ASSERT_EQ(h.size(), 128u);
  EXPECT_EQ(Bytes(h.begin(), h.begin() + 4), (Bytes{10, 2, 1, 1}));
  // The rows start on the plane byte that holds x = 23, so the picture starts at x = 16.
  EXPECT_EQ(Word(h, 4), 16);
  EXPECT_EQ(Word(h, 6), 37);
  EXPECT_EQ(Word(h, 8), 607);
  EXPECT_EQ(Word(h, 10), 425);
  EXPECT_EQ(Word(h, 12), 75);
  EXPECT_EQ(Word(h, 14), 75);
  for (int c = 0; c < 16; ++c) {
    const platform::Rgb6 rgb = Dev().ShownColor(c);
    const std::size_t at = 16 + 3 * static_cast<std::size_t>(c);
    EXPECT_EQ((Bytes{h[at], h[at + 1], h[at + 2]}),
              (Bytes{static_cast<std::uint8_t>(rgb.r * 4), static_cast<std::uint8_t>(rgb.g * 4),
                     static_cast<std::uint8_t>(rgb.b * 4)}))
        << "colour " << c;
  }
  // The test picture points colour 3 at DAC entry 40, which holds (63, 17, 5); times 4 that is
  // 252, 68, 20. A writer using the start palette would fail here.
  EXPECT_EQ((Bytes{h[16 + 9], h[16 + 10], h[16 + 11]}), (Bytes{252, 68, 20}));
  EXPECT_EQ(h[64], 0);
  EXPECT_EQ(h[65], 4);
  EXPECT_EQ(Word(h, 66), 74);
  EXPECT_EQ(Word(h, 68), 1);
  EXPECT_EQ(Bytes(h.begin() + 70, h.end()), Bytes(58, 0));
  // A screen line gives four plane rows, one after the other, for 389 lines.
  EXPECT_EQ(pcx.planeRows.size(), 4u * (425 - 37 + 1));
}

TEST_F(PcxTest, PlaneRowsAreTheDisplayBytesFromTheByteAtOrLeftOfX1) {
  Dev().SetPixel(16, 37, 1);   // first pixel of the first line
  Dev().SetPixel(607, 37, 8);  // last pixel of the first line, plane 3
  // x = 15 is the last pixel of byte 1, while saving starts at byte 2. If the writer began one
  // byte early, plane rows 4 to 7 would show it.
  Dev().SetPixel(15, 38, 15);  // left of the saved bytes
  ASSERT_TRUE(WritePcx("GRAPH.PCX", 23, 37, 607, 425));
  const DecodedPcx pcx = Decode(Contents("GRAPH.PCX"), 74);
  ASSERT_EQ(pcx.planeRows.size(), 4u * 389);
  EXPECT_EQ(pcx.planeRows[0].front(), 0x80);
  EXPECT_EQ(pcx.planeRows[3].back(), 0x01);
  for (std::size_t r = 0; r < pcx.planeRows.size(); ++r) {
    Bytes expected(74, 0);
    if (r == 0) expected.front() = 0x80;
    if (r == 3) expected.back() = 0x01;
    EXPECT_EQ(pcx.planeRows[r], expected) << "plane row " << r;
  }
}

TEST_F(PcxTest, AScreenOfColourZeroIsRunsOfZeroOnly) {
  ASSERT_TRUE(WritePcx("EMPTY.PCX", 23, 37, 607, 425));
  const std::string file = Contents("EMPTY.PCX");
  std::string runs;
  // 74 zero bytes make runs of 63 and 11. The s suffix keeps the zero bytes, at which a plain C
  // string would end.
  for (int i = 0; i < 4 * 389; ++i) runs += "\xFF\x00\xCB\x00"s;
  EXPECT_EQ(file.substr(128), runs);
}

// A binary PPM as the readers write it: width, height, then RGB triples.
struct Ppm {
  int width = 0, height = 0;
  Bytes rgb;
};

Ppm ReadPpm(const std::string& text) {
  std::istringstream in(text);
  std::string magic;
  int maxValue = 0;
  Ppm ppm;
  in >> magic >> ppm.width >> ppm.height >> maxValue;
  // Exactly one separator follows the maximum value. Skipping more could swallow pixel bytes that
  // happen to look like white space.
  in.get();
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(maxValue, 255);
  const std::string rest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ppm.rgb.assign(rest.begin(), rest.end());
  return ppm;
}

TEST_F(PcxTest, ImageReadersShowTheColoursOfTheScreen) {
  DrawTestPicture();
  Dev().SetClipView(100, 50, 500, 400, true);  // the rectangle stays absolute
  ASSERT_TRUE(WritePcx("GRAPH.PCX", 23, 37, 607, 425));
  const char* readers[] = {"convert GRAPH.PCX -depth 8 ppm:magick.ppm",
                           "pcxtoppm GRAPH.PCX > netpbm.ppm"};
  const char* outputs[] = {"magick.ppm", "netpbm.ppm"};
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(readers[r]);
    // Both converters must be installed, since a command that can't be found also returns a
    // nonzero status.
    ASSERT_EQ(std::system((std::string(readers[r]) + " 2>/dev/null").c_str()), 0);
    const Ppm ppm = ReadPpm(Contents(outputs[r]));
    ASSERT_EQ(ppm.width, 607 - 16 + 1);
    ASSERT_EQ(ppm.height, 425 - 37 + 1);
    ASSERT_EQ(ppm.rgb.size(), 3u * ppm.width * ppm.height);
    // Wrong pixels are counted so that a bad palette gives one failure and not up to 230288 of
    // them.
    int wrong = 0;
    for (int y = 0; y < ppm.height; ++y) {
      for (int x = 0; x < ppm.width; ++x) {
        const platform::Rgb6 shown = Dev().ShownColor(ScreenPixel(16 + x, 37 + y));
        const std::size_t at = 3 * (static_cast<std::size_t>(y) * ppm.width + x);
        if (ppm.rgb[at] != shown.r * 4 || ppm.rgb[at + 1] != shown.g * 4 ||
            ppm.rgb[at + 2] != shown.b * 4) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PcxTest, RectanglesOffTheScreenAreCutOrRefused) {
  ASSERT_TRUE(WritePcx("CORNER.PCX", -10, -5, 30, 20));
  const DecodedPcx pcx = Decode(Contents("CORNER.PCX"), 4);
  EXPECT_EQ(Word(pcx.header, 4), 0);
  EXPECT_EQ(Word(pcx.header, 6), 0);
  EXPECT_EQ(Word(pcx.header, 8), 30);
  EXPECT_EQ(Word(pcx.header, 10), 20);
  EXPECT_EQ(pcx.planeRows.size(), 4u * 21);
  ASSERT_TRUE(WritePcx("EDGE.PCX", 600, 470, 700, 500));
  EXPECT_EQ(Word(Decode(Contents("EDGE.PCX"), 5).header, 8), 639);
  // The rectangles lie right of the screen, lie above it, or have x1 greater than x2. Refusal has
  // to come before the file is created.
  for (const auto& [x1, y1, x2, y2] :
       {std::array{640, 0, 700, 10}, std::array{0, -9, 10, -1}, std::array{30, 10, 20, 40}}) {
    EXPECT_FALSE(WritePcx("OFF.PCX", x1, y1, x2, y2));
    EXPECT_FALSE(std::filesystem::exists("OFF.PCX"));
  }
}

TEST_F(PcxTest, AFileThatCannotBeWrittenIsReported) {
  EXPECT_FALSE(WritePcx("no/such/folder/GRAPH.PCX", 23, 37, 607, 425));
  // This device can be opened but has no room, so the failure appears only when data is written or
  // flushed.
  EXPECT_FALSE(WritePcx("/dev/full", 23, 37, 607, 425));
  std::filesystem::create_directory("FOLDER.PCX");
  EXPECT_FALSE(WritePcx("FOLDER.PCX", 23, 37, 607, 425));
}

}  // namespace
}  // namespace vdx::output
