/*
 * Checks a palette file from both sides: tables go to disk and come back, and hand-made or damaged
 * bytes are offered to the reader. The layout is 256 scheme bytes, then 256 colours of three
 * 16-bit words, so colour i starts at byte 256 + 6 * i. The tests share one path in a scratch
 * folder and the helpers that build colours or write raw bytes. Refused reads are checked for the
 * tables as well as for the status, because a failed read must leave the caller's colours alone.
 */
#include "toolkit/palette_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../web_skips.h"
#include "support/scratch_folder.h"

namespace vdx::toolkit {
namespace {

namespace fs = std::filesystem;

class PaletteFileTest : public ::testing::Test {
 protected:
  fs::path File() const { return dir_ / kPaletteFileName; }

  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // reader opens it. Binary mode keeps bytes such as 0x0A as they are.
  void WriteBytes(const std::string& bytes) const {
    std::ofstream(File(), std::ios::binary) << bytes;
  }

  const test::ScratchFolder dir_{"vdx_palette"};
};

// The 16 screen colours as the hardware gives them (levels 0..63), the rest unused.
RgbPalette ScreenColours() {
  RgbPalette rgb{};
  // Red climbs to 4 * 15 = 60, still within the 63 that a screen colour may have. The cast is
  // needed because braces refuse to narrow an int.
  for (std::uint16_t i = 0; i < 16; ++i) rgb[i] = {static_cast<std::uint16_t>(4 * i), 0, 42};
  return rgb;
}

// An edited scheme and palette, with entries above the 16 screen colours that must survive.
void EditedColors(ColorSchemeTable& scheme, RgbPalette& rgb) {
  // Replaces the whole palette, so it has to come before the single entries are set.
  rgb = ScreenColours();
  scheme[scheme::kHotColor] = 12;
  scheme[21] = 15;
  scheme[200] = 0xAB;
  rgb[0] = {0, 0, 0};
  rgb[15] = {63, 62, 61};
  rgb[16] = {252, 252, 252};
  // Two different bytes in 0x1234 make a swapped byte order visible.
  rgb[255] = {0x1234, 0xFFFF, 7};
}

TEST_F(PaletteFileTest, WrittenAndReadBackGivesTheSameSchemeAndColours) {
  ColorSchemeTable scheme;
  RgbPalette rgb{};
  EditedColors(scheme, rgb);
  ASSERT_TRUE(WritePaletteFile(File(), scheme, rgb));
  EXPECT_EQ(fs::file_size(File()), kPaletteFileSize);
  // Nothing under the temporary name may stay beside the finished file.
  EXPECT_FALSE(fs::exists(dir_ / "palette.dat.tmp"));

  ColorSchemeTable read_scheme;
  RgbPalette read_rgb{};
  ASSERT_EQ(ReadPaletteFile(File(), read_scheme, read_rgb), PaletteFileStatus::kLoaded);
  EXPECT_EQ(read_scheme, scheme);
  EXPECT_EQ(read_rgb, rgb);
}

TEST_F(PaletteFileTest, LayoutIsSchemeBytesThenLittleEndianWords) {
  ColorSchemeTable scheme;
  RgbPalette rgb{};
  EditedColors(scheme, rgb);
  const PaletteFileBytes bytes = EncodePaletteFile(scheme, rgb);
  EXPECT_EQ(bytes[1], 12);
  EXPECT_EQ(bytes[200], 0xAB);
  // Colour 15 starts at 256 + 90 = 346: red is at 346 and 347, and the low byte of blue at 350.
  EXPECT_EQ(bytes[256 + 6 * 15 + 0], 63);
  EXPECT_EQ(bytes[256 + 6 * 15 + 1], 0);
  EXPECT_EQ(bytes[256 + 6 * 15 + 4], 61);
  EXPECT_EQ(bytes[256 + 6 * 255 + 0], 0x34);
  EXPECT_EQ(bytes[256 + 6 * 255 + 1], 0x12);
  EXPECT_EQ(bytes[256 + 6 * 255 + 2], 0xFF);
  EXPECT_EQ(bytes[256 + 6 * 255 + 3], 0xFF);
}

TEST_F(PaletteFileTest, ReadingKeepsTheSchemeNames) {
  ColorSchemeTable scheme;
  scheme.Register(21, "Koordinaten", 15);
  RgbPalette rgb = ScreenColours();
  ASSERT_TRUE(WritePaletteFile(File(), ColorSchemeTable{}, rgb));
  ASSERT_EQ(ReadPaletteFile(File(), scheme, rgb), PaletteFileStatus::kLoaded);
  // The name can only come from the table passed in, while the value 0 comes from the default
  // table that was written.
  EXPECT_EQ(scheme.Name(21), "Koordinaten");
  EXPECT_EQ(scheme[21], 0);
}

TEST_F(PaletteFileTest, MissingShortOrEmptyFileKeepsTheCurrentColours) {
  struct Case {
    const char* what;
    bool create;
    std::size_t size;
    PaletteFileStatus expected;
  };
  const Case cases[] = {
      {"missing", false, 0, PaletteFileStatus::kMissing},
      {"empty", true, 0, PaletteFileStatus::kTooShort},
      {"scheme only", true, 256, PaletteFileStatus::kTooShort},
      {"one byte short", true, kPaletteFileSize - 1, PaletteFileStatus::kTooShort},
  };
  for (const Case& c : cases) {
    // Clears what the previous case left; removing a file that does not exist is no error.
    fs::remove(File());
    // The filler 5 differs from the entries checked below, so bytes copied before the length is
    // known would show.
    if (c.create) WriteBytes(std::string(c.size, '\x05'));
    ColorSchemeTable scheme;
    RgbPalette rgb{};
    rgb[2] = {1, 2, 3};
    EXPECT_EQ(ReadPaletteFile(File(), scheme, rgb), c.expected) << c.what;
    EXPECT_EQ(scheme, ColorSchemeTable{}) << c.what;
    EXPECT_EQ(rgb[2], (RgbEntry{1, 2, 3})) << c.what;
    EXPECT_EQ(rgb[3], RgbEntry{}) << c.what;
  }
}

TEST_F(PaletteFileTest, UnreadableFileIsReportedAndChangesNothing) {
  // A folder under the file's name makes reading fail even for a user whom permission bits would
  // not stop.
  fs::create_directory(File());
  ColorSchemeTable scheme;
  RgbPalette rgb{};
  EXPECT_NE(ReadPaletteFile(File(), scheme, rgb), PaletteFileStatus::kLoaded);
  EXPECT_EQ(scheme, ColorSchemeTable{});
  EXPECT_FALSE(WritePaletteFile(File(), scheme, rgb));
  EXPECT_TRUE(fs::is_directory(File()));
}

// Random bytes of the right size made the whole screen white on white. A damaged file is
// refused as a whole and stays on the disk as it was.
TEST_F(PaletteFileTest, AColourOrLevelOutOfRangeRefusesTheWholeFile) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
    PaletteFileStatus expected;
  };
  // Named elements take 0 to 15 and screen colours 0 to 63 in each word; other entries are free. A
  // 1 in the high byte of red makes 0x0100 = 256, which is too large although the low byte is 0.
  const Case cases[] = {
      {"named element colour 16", scheme::kText, 16, PaletteFileStatus::kDamaged},
      {"named element colour 255", scheme::kListText, 255, PaletteFileStatus::kDamaged},
      {"screen colour 15 blue 64", 256 + 6 * 15 + 4, 64, PaletteFileStatus::kDamaged},
      {"screen colour 0 red high byte", 256 + 1, 1, PaletteFileStatus::kDamaged},
      {"named element colour 15", scheme::kText, 15, PaletteFileStatus::kLoaded},
      {"unnamed element 200", 200, 0xAB, PaletteFileStatus::kLoaded},
      {"entry 16 above the screen", 256 + 6 * 16, 252, PaletteFileStatus::kLoaded},
  };
  for (const Case& c : cases) {
    ColorSchemeTable scheme;
    PaletteFileBytes bytes = EncodePaletteFile(scheme, ScreenColours());
    bytes[c.at] = c.value;
    const std::string written(bytes.begin(), bytes.end());
    WriteBytes(written);
    ColorSchemeTable read_scheme;
    RgbPalette read_rgb{};
    EXPECT_EQ(ReadPaletteFile(File(), read_scheme, read_rgb), c.expected) << c.what;
    if (c.expected != PaletteFileStatus::kLoaded) {
      EXPECT_EQ(read_scheme, ColorSchemeTable{}) << c.what;
      EXPECT_EQ(read_rgb, RgbPalette{}) << c.what;
    }
    std::ifstream in(File(), std::ios::binary);
    // Reading must not rewrite the file, whether it was accepted or refused.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), written) << c.what;
  }
}

// A pipe without a writer would make an ordinary open wait for ever; the alarm ends the
// test instead.
TEST_F(PaletteFileTest, APipeIsRefusedAtOnce) {
  VDX_NEEDS_FIFOS();
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  ColorSchemeTable scheme;
  RgbPalette rgb{};
  ::alarm(10);
  // An alarm that goes off kills the whole test program by default, so it is cancelled right after
  // this call.
  EXPECT_EQ(ReadPaletteFile(File(), scheme, rgb), PaletteFileStatus::kReadError);
  ::alarm(0);
  EXPECT_EQ(scheme, ColorSchemeTable{});
}

TEST_F(PaletteFileTest, BytesBeyondTheLayoutAreIgnored) {
  ColorSchemeTable scheme;
  RgbPalette rgb{};
  EditedColors(scheme, rgb);
  const PaletteFileBytes bytes = EncodePaletteFile(scheme, rgb);
  WriteBytes(std::string(bytes.begin(), bytes.end()) + "trailing");
  ColorSchemeTable read_scheme;
  RgbPalette read_rgb{};
  ASSERT_EQ(ReadPaletteFile(File(), read_scheme, read_rgb), PaletteFileStatus::kLoaded);
  EXPECT_EQ(read_rgb, rgb);
}

}  // namespace
}  // namespace vdx::toolkit
