/*
 * Prints the screen through the laser, 24-needle and 9-needle routines and checks the resulting
 * printer data. Each job is spooled to a file, decoded back into dots and compared with dots
 * worked out from the screen pixels; some tests also compare the page made by the PDF printer with
 * the decoded job. Jobs append to their target, so a test that prints repeatedly either removes
 * the file first or decodes from a known offset. The remaining tests cover interruption by a key,
 * failing ports, rectangles off the screen and the start settings.
 */
#include "output/hardcopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "../web_skips.h"
#include "output_fixture.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "printed_dots.h"
#include "printer_language.h"

namespace vdx::output {
namespace {

using formula::Real6;
using namespace std::string_literals;

// The graph area that "Drucke Bild" passes.
constexpr int kX1 = 10, kLaserX1 = 15, kY1 = 15, kX2 = 605, kY2 = 408;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int RoundHalfAway(Real6 v) {
  return static_cast<int>(std::lround(v.Value()));
}

// Both corners belong to the area, and any colour other than 0 counts as a dot. An empty range
// gives false.
bool AnyDotIn(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (ScreenPixel(x, y) != 0) return true;
    }
  }
  return false;
}

class HardcopyTest : public OutputTest {
 protected:
  // Returns the whole file, which includes earlier jobs if it was not removed between them.
  std::string Spooled() const { return Contents("LPT1.PRN"); }
};

TEST_F(HardcopyTest, LaserJobStartsWithTheResolutionAndSendsBackgroundAsZeroBytes) {
  ASSERT_EQ(HardcopyLaser(300, kLaserX1, kY1, kX2, kY2, ""), HardcopyResult::Printed);
  const std::string stream = Spooled();
  EXPECT_EQ(stream.substr(0, 12), "\x1b*t300R\x1b*r0A");
  // 76 bytes are 608 pixels. Starting at column 8, the byte boundary left of 15, a row reaches
  // column 615 and so runs past the right edge at 605.
  EXPECT_EQ(stream.substr(12, 7), " \x1b*b76W");
  EXPECT_EQ(stream.substr(stream.size() - 5), "\x1b*rB\f");
  const DecodedJob job = DecodePclRaster(stream);
  ASSERT_EQ(job.error, "");
  EXPECT_EQ(job.end, stream.size());
  EXPECT_EQ(job.resolution, 300);
  ASSERT_EQ(job.rasterBytes.size(), static_cast<std::size_t>(kY2 - kY1 + 1));
  for (const auto& row : job.rasterBytes) ASSERT_EQ(row, std::vector<std::uint8_t>(76, 0));
}

TEST_F(HardcopyTest, LaserRowsAreTheScreenRowsFromWholeBytesWithByte26Blanked) {
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
  DrawTestPicture();
  // 0x1A has bits 4, 3 and 1 set. In the byte that starts at column 104 these are the pixels 107,
  // 108 and 110.
  for (int x : {107, 108, 110}) Dev().SetPixel(x, 16, 9);  // the byte 0x1A of row 16
  Dev().SetClipView(100, 50, 500, 400, true);              // the rectangle stays absolute
  ASSERT_EQ(HardcopyLaser(75, kLaserX1, kY1, kX2, kY2, ""), HardcopyResult::Printed);
  const DecodedJob job = DecodePclRaster(Spooled());
  ASSERT_EQ(job.error, "");
  ASSERT_EQ(job.dots.size(), static_cast<std::size_t>(kY2 - kY1 + 1));
  const int left = 8, bytes = 76;
  for (int i = 0; i < static_cast<int>(job.dots.size()); ++i) {
    std::vector<bool> expected;
    // Rebuilds each byte from the screen with the leftmost pixel in the highest bit, the order in
    // which the raster is sent.
    for (int b = 0; b < bytes; ++b) {
      std::uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (ScreenPixel(left + 8 * b + bit, kY1 + i) != 0)
          byte |= static_cast<std::uint8_t>(0x80 >> bit);
      }
      // The printing code sends a zero in place of byte 26, so the expected picture loses those
      // dots too.
      if (byte == 26) byte = 0;
      for (int bit = 7; bit >= 0; --bit) expected.push_back((byte >> bit) & 1);
    }
    ASSERT_EQ(job.dots[i], expected) << "raster row " << i;
  }
  // Row 16 is the second raster row, and column 104 is byte (104-8)/8 = 12. This checks the
  // blanked byte directly, apart from the model above.
  EXPECT_EQ(job.rasterBytes[1][(104 - left) / 8], 0);
  // Guards against an empty picture, for which the comparison of dots would prove little.
  EXPECT_TRUE(AnyDotIn(kLaserX1, kY1, kX2, kY2));
  EXPECT_TRUE(PdfShowsTheDecodedDots(Spooled(), platform::PrinterLanguage::kPcl, job));
}

// needles is 24 or 8; the 9-needle printer is driven with 8 needles a pass.
struct NeedleCase {
  int needles;
  double stretchX, stretchY;
};

// The dots a needle job should print: pass after pass the picture advances needles / sy
// rows; needle j of a pass starting at row m prints rows m + Round(j / sy) up to the next
// needle's row (the last needle up to the next pass), column c the pixels from Round(c / sx)
// up to the next column's; either covers a single row or pixel when enlarged.
DotRows ExpectedNeedleDots(const NeedleCase& c, int x1, int y1, int x2, int y2) {
  const int n = c.needles;
  // The vertical factor has a lower limit of 1/6 for 24 needles and 1/8 for 8, so one pass covers
  // at most 144 or 64 rows.
  const Real6 sy = std::max(Real6(c.stretchY), Real6(1) / Real6(n == 24 ? 6 : 8));
  // With 8 needles a stretch of 0.3 is one column a pixel, so 0.9 gives three.
  const Real6 sx = n == 24 ? Real6(c.stretchX) : Real6(c.stretchX) / Real6(0.3);
  const int width = x2 - x1 + 1;
  // The graph area is 596 pixels wide: at 0.9 that is 536 columns, while at 3 the 1788 columns are
  // cut to 1440.
  const int columns = std::min(RoundHalfAway(Real6(width) * sx), n == 24 ? 1440 : 1920);
  DotRows dots;
  // The position is kept as a Real6 and rounded only where a row is needed. Adding up rounded
  // starts would drift away from the printed passes.
  Real6 y = y1;
  do {
    const int m = RoundHalfAway(y);
    const Real6 next = y + Real6(n) / sy;
    for (int j = 0; j < n; ++j) {
      const int top = m + RoundHalfAway(Real6(j) / sy);
      int bottom = top;
      if (sy < Real6(1)) {
        // The last needle must reach the next pass even if rounding leaves a gap. At 0.95 the
        // second pass starts at 40 and its own band ends before row 65, but the next pass starts
        // at 66, so the needle takes row 65 as well.
        bottom = (j + 1 < n ? m + RoundHalfAway(Real6(j + 1) / sy)
                            : std::max(m + RoundHalfAway(Real6(n) / sy), RoundHalfAway(next))) -
                 1;
      }
      std::vector<bool> row(static_cast<std::size_t>(columns));
      for (int col = 0; col < columns; ++col) {
        // At a factor of 0.5, column 3 covers pixels 6 and 7: it starts at 3/0.5 = 6 and ends one
        // before 4/0.5 = 8. When enlarged, neighbouring columns repeat one pixel instead.
        const int from = RoundHalfAway(Real6(col) / sx);
        const int to = sx < Real6(1) ? RoundHalfAway(Real6(col + 1) / sx) - 1 : from;
        // Needles below the area and columns past its width stay blank, as the last pass is filled
        // up to its full number of needles.
        row[col] = top <= y2 && from < width &&
                   AnyDotIn(x1 + from, top, x1 + std::min(to, width - 1), std::min(bottom, y2));
      }
      dots.push_back(row);
    }
    y = next;
  } while (RoundHalfAway(y) <= y2);
  return dots;
}

HardcopyResult PrintNeedles(const NeedleCase& c, int x1, int y1, int x2, int y2,
                            std::string_view printerString = "",
                            const toolkit::PrinterCodes* codes = nullptr) {
  return c.needles == 24
             ? Hardcopy24Pin(c.stretchX, c.stretchY, x1, y1, x2, y2, printerString, codes)
             : Hardcopy9Pin(c.stretchX, c.stretchY, x1, y1, x2, y2, printerString, codes);
}

TEST_F(HardcopyTest, NeedleJobsPrintTheScreenUnderTheirScaling) {
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
  // The expected dots use the stretch factors unchanged, which only holds while pixels are square.
  ASSERT_EQ(Dev().AspectRatio().x, Dev().AspectRatio().y);
  DrawTestPicture();
  Dev().SetClipView(100, 50, 500, 400, true);  // the rectangle stays absolute
  const NeedleCase cases[] = {
      {24, 1, 1},                    // dot for pixel
      {24, 0.9, 0.9},                // the start values
      {24, 0.9, 0.1},                // below the smallest vertical factor
      {24, 0.95, 0.95},              // passes that start more than a band apart
      {24, 0.5, 0.4},   {24, 3, 1},  // wider than the largest column count
      {8, 0.3, 1},                   // dot for pixel
      {8, 0.9, 0.9},                 // three columns a pixel
      {8, 0.2, 0.05},
  };
  for (const NeedleCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.needles << " needles, stretch " << c.stretchX << ", " << c.stretchY);
    // Without this the next job would be appended and the decoder would start at the previous one.
    std::filesystem::remove("LPT1.PRN");
    ASSERT_EQ(PrintNeedles(c, kX1, kY1, kX2, kY2), HardcopyResult::Printed);
    const std::string stream = Spooled();
    const DecodedJob job = DecodeEscPBitImage(stream, c.needles);
    ASSERT_EQ(job.error, "");
    EXPECT_EQ(job.end, stream.size());
    const DotRows expected = ExpectedNeedleDots(c, kX1, kY1, kX2, kY2);
    ASSERT_EQ(job.dots.size(), expected.size());
    // Differing rows are counted so that a failure prints one number instead of hundreds of rows.
    int wrong = 0;
    for (std::size_t r = 0; r < expected.size(); ++r) wrong += job.dots[r] != expected[r];
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(PdfShowsTheDecodedDots(
        stream,
        c.needles == 24 ? platform::PrinterLanguage::kEscP24 : platform::PrinterLanguage::kEscP9,
        job));
  }
}

TEST_F(HardcopyTest, TwentyFourPinWidthAndSmallestVerticalFactor) {
  ASSERT_EQ(Hardcopy24Pin(0.9, 0.1, kX1, kY1, kX2, kY2, ""), HardcopyResult::Printed);
  const std::string stream = Spooled();
  // The first three bytes set the line spacing to 24. The image command then carries its column
  // count low byte first: 0x18 + 2*256 = 536.
  EXPECT_EQ(stream.substr(0, 8), "\x1b\x33\x18\x1b*\x27\x18\x02"s);
  const DecodedJob job = DecodeEscPBitImage(stream, 24);
  ASSERT_EQ(job.error, "");
  // 394 rows at 144 rows a pass (24 needles at 1/6).
  EXPECT_EQ(job.passes, 3);
  EXPECT_EQ(job.columnCounts, std::vector<int>(3, 536));
}

TEST_F(HardcopyTest, ARowBetweenTwoPassesStillPrints) {
  // At 0.95 the passes start at rows 15, 40 and 66: row 65 lies below the second band.
  Dev().SetDrawColor(4);
  // Only row 65 holds dots, so exactly one printed row may contain any; none would mean that the
  // gap between the passes was lost.
  Dev().DrawLine(kX1, 65, kX2, 65);
  ASSERT_EQ(Hardcopy24Pin(0.95, 0.95, kX1, kY1, kX2, kY2, ""), HardcopyResult::Printed);
  const DecodedJob job = DecodeEscPBitImage(Spooled(), 24);
  ASSERT_EQ(job.error, "");
  const auto printed = std::count_if(job.dots.begin(), job.dots.end(), [](const auto& row) {
    return std::find(row.begin(), row.end(), true) != row.end();
  });
  EXPECT_EQ(printed, 1);
}

// The PDF printer's page shows the dots the raw job holds, for every printer type.
TEST_F(HardcopyTest, ThePdfPrintersPageShowsTheDotsOfTheRawJob) {
  VDX_NEEDS_PROCESSES();
  DrawTestPicture();
  const struct {
    const char* type;
    platform::PrinterLanguage language;
    std::uint16_t resolution;
  } cases[] = {{"laser 75", platform::PrinterLanguage::kPcl, 75},
               {"laser 300", platform::PrinterLanguage::kPcl, 300},
               {"24 needles", platform::PrinterLanguage::kEscP24, 0},
               {"9 needles", platform::PrinterLanguage::kEscP9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Each printer type must start with an empty target, since the whole spool file is decoded and
    // turned into a page.
    std::filesystem::remove("LPT1.PRN");
    const bool laser = c.language == platform::PrinterLanguage::kPcl;
    const int needles = c.language == platform::PrinterLanguage::kEscP24 ? 24 : 8;
    const HardcopyResult result = laser ? HardcopyLaser(c.resolution, kLaserX1, kY1, kX2, kY2, "")
                                        : PrintNeedles({needles, 0.9, 0.9}, kX1, kY1, kX2, kY2);
    ASSERT_EQ(result, HardcopyResult::Printed);
    const std::string spool = Spooled();
    const DecodedJob job = laser ? DecodePclRaster(spool) : DecodeEscPBitImage(spool, needles);
    ASSERT_EQ(job.error, "");
    EXPECT_TRUE(PdfShowsTheDecodedDots(spool, c.language, job));
  }
}

TEST_F(HardcopyTest, AKeyEndsANeedleJobAfterThePassAndStaysWaiting) {
  DrawTestPicture();
  for (int needles : {24, 8}) {
    std::filesystem::remove("LPT1.PRN");
    platform::ResetServices();
    // The scripted key a is already waiting when printing starts. The spool target is set again
    // after the services were reset.
    platform::SetBackend(std::make_unique<platform::HeadlessBackend>(
        platform::HeadlessBackend::FromString("text a")));
    platform::SetSpoolTarget(1, {"LPT1.PRN", {}});
    ASSERT_EQ(PrintNeedles({needles, 0.9, 0.9}, kX1, kY1, kX2, kY2), HardcopyResult::StoppedByKey);
    const DecodedJob job = DecodeEscPBitImage(Spooled(), needles);
    ASSERT_EQ(job.error, "");
    // One complete pass shows that the key is looked at between passes and not in the middle of
    // one, so the job stays decodable.
    EXPECT_EQ(job.passes, 1);
    // The job only notices the key and does not read it, leaving it for whoever asks next.
    ASSERT_TRUE(platform::KeyWaiting());
    EXPECT_EQ(platform::ReadKeyCode().code, 'a');
  }
}

TEST_F(HardcopyTest, JobsAppendToTheSpoolTargetAfterTheirPrinterCodes) {
  DrawTestPicture();
  toolkit::PrinterCodes codes;
  // A code is a list in which #27 is a byte by number and E a character; DRAFT thus gives three
  // bytes and RESET two.
  codes.Add("RESET", "#27,E");
  codes.Add("DRAFT", "#27,x,#0");
  ASSERT_EQ(HardcopyLaser(150, kLaserX1, kY1, kX2, kY2, "DRAFT,RESET", &codes),
            HardcopyResult::Printed);
  PrinterPort() = "LPT2";
  // Points the second port at the first one's file, so both jobs land in one stream and appending
  // can be seen.
  platform::SetSpoolTarget(2, {"LPT1.PRN", {}});
  ASSERT_EQ(Hardcopy9Pin(0.9, 0.9, kX1, kY1, kX2, kY2, "RESET", &codes), HardcopyResult::Printed);
  const std::string stream = Spooled();
  // The s suffix keeps the zero byte inside the text. The E is added separately because it would
  // otherwise be read as another hex digit of the escape.
  const std::string draftReset = "\x1bx\0\x1b"s + "E";
  ASSERT_EQ(stream.substr(0, 5), draftReset);
  // Decoding starts after the 5 code bytes, DRAFT before RESET as listed. The end of this job then
  // locates the codes of the next.
  const DecodedJob laser = DecodePclRaster(stream, 5);
  ASSERT_EQ(laser.error, "");
  EXPECT_EQ(laser.resolution, 150);
  ASSERT_EQ(stream.substr(laser.end, 2),
            "\x1b"
            "E");
  const DecodedJob needles = DecodeEscPBitImage(stream, 8, laser.end + 2);
  ASSERT_EQ(needles.error, "");
  EXPECT_EQ(needles.end, stream.size());
  EXPECT_EQ(needles.dots, ExpectedNeedleDots({8, 0.9, 0.9}, kX1, kY1, kX2, kY2));
}

TEST_F(HardcopyTest, FailingPortsAreReported) {
  PrinterPort() = "LPT3";
  EXPECT_EQ(HardcopyLaser(75, kLaserX1, kY1, kX2, kY2, ""), HardcopyResult::PortUnavailable);
  PrinterPort() = "LPT1";
  platform::SetSpoolTarget(1, {"no/such/folder/LPT1.PRN", {}});
  EXPECT_EQ(Hardcopy24Pin(0.9, 0.9, kX1, kY1, kX2, kY2, ""), HardcopyResult::PortUnavailable);
  platform::SetSpoolTarget(1, {"", {"/nonexistent/lp"}});
  EXPECT_EQ(Hardcopy9Pin(0.9, 0.9, kX1, kY1, kX2, kY2, ""), HardcopyResult::PortUnavailable);
  // This device can be opened but refuses every write, which separates a failed output from a port
  // that cannot be opened.
  platform::SetSpoolTarget(1, {"/dev/full", {}});
  EXPECT_EQ(HardcopyLaser(75, kLaserX1, kY1, kX2, kY2, ""), HardcopyResult::OutputFailed);
  EXPECT_EQ(Hardcopy24Pin(0.9, 0.9, kX1, kY1, kX2, kY2, ""), HardcopyResult::OutputFailed);
}

TEST_F(HardcopyTest, RectanglesOffTheScreenAreCutOrRefused) {
  DrawTestPicture();
  // Rows 470 to 900 are cut to 470 to 479, which leaves the ten rows checked below.
  ASSERT_EQ(HardcopyLaser(75, -20, 470, 700, 900, ""), HardcopyResult::Printed);
  const DecodedJob laser = DecodePclRaster(Spooled());
  ASSERT_EQ(laser.error, "");
  EXPECT_EQ(laser.rasterBytes.size(), 10u);
  EXPECT_EQ(laser.rasterBytes.front().size(), 81u);  // 0..640
  std::filesystem::remove("LPT1.PRN");
  // Columns 600 to 639 and rows 0 to 30 remain: 40 columns, and 31 rows that need two passes of
  // 24.
  ASSERT_EQ(Hardcopy24Pin(1, 1, 600, -50, 9000, 30, ""), HardcopyResult::Printed);
  const DecodedJob needles = DecodeEscPBitImage(Spooled(), 24);
  ASSERT_EQ(needles.error, "");
  EXPECT_EQ(needles.columnCounts, std::vector<int>(2, 40));
  EXPECT_EQ(needles.dots, ExpectedNeedleDots({24, 1, 1}, 600, 0, 639, 30));
  std::filesystem::remove("LPT1.PRN");
  // In turn: right of the screen, above it, and with left and right edges swapped.
  for (const auto& [x1, y1, x2, y2] :
       {std::array{640, 0, 700, 10}, std::array{0, -9, 10, -1}, std::array{30, 10, 20, 40}}) {
    EXPECT_EQ(HardcopyLaser(75, x1, y1, x2, y2, ""), HardcopyResult::NothingToPrint);
    EXPECT_EQ(Hardcopy24Pin(0.9, 0.9, x1, y1, x2, y2, ""), HardcopyResult::NothingToPrint);
  }
  // A refused rectangle must not even create the file. That is why the previous job's file is
  // removed before the loop.
  EXPECT_FALSE(std::filesystem::exists("LPT1.PRN"));
}

TEST_F(HardcopyTest, SettingsStartAsTheDialogShowsThem) {
  // Resolution and port are first moved away from their start values, so the checks would fail if
  // the reset did nothing to them.
  Printer().Resolution = 300;
  PrinterPort() = "LPT2";
  ResetPrinterSettings();
  EXPECT_EQ(Printer().StretchX, Real6(0.9));
  EXPECT_EQ(Printer().StretchY, Real6(0.9));
  EXPECT_EQ(Printer().Resolution, 75);
  EXPECT_EQ(toolkit::Windowing().PrinterPort, "LPT1");
}

}  // namespace
}  // namespace vdx::output
