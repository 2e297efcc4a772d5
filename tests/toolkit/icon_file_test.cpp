/*
 * Checks decoding and encoding of icon files, in memory and once from disk. A file is a signature
 * line, one byte each for W and H, which are one less than the width and height, and then two
 * pixels a byte, low half first. Byte 26 counts as end of data, which is why the encoder refuses
 * images that would contain it. Bad input is reported by an empty result.
 */
#include "toolkit/icon_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/scratch_folder.h"

namespace vdx::toolkit {
namespace {

// Joins the parts unchanged; first_line has to bring its own line end.
std::vector<std::uint8_t> IconBytes(std::string_view first_line, std::vector<std::uint8_t> rest) {
  std::vector<std::uint8_t> file(first_line.begin(), first_line.end());
  file.insert(file.end(), rest.begin(), rest.end());
  return file;
}

std::vector<std::uint8_t> Header(std::uint8_t w, std::uint8_t h) {
  return IconBytes("meridosta icon v1.0 miv13232\r\n", {w, h});
}

// 32 pixels at two a byte make 16 bytes a row, and 32 rows make 512. A low half of 3 gives byte
// 0xC3, read back as pixel 3 and then 12.
TEST(IconFileTest, StandardIconIs32By32From512Bytes) {
  std::vector<std::uint8_t> file = Header(31, 31);
  // Row r, byte b: low half (b + r) mod 16, high half 15 - that; never byte 26.
  for (int row = 0; row < 32; ++row) {
    for (int b = 0; b < 16; ++b) {
      const int low = (b + row) % 16;
      file.push_back(static_cast<std::uint8_t>(low | ((low == 10 ? 0 : 15 - low) << 4)));
    }
  }
  file.push_back(0xFF);  // beyond row 31: never read
  const auto image = DecodeIcon(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size, (IconSize{31, 31}));
  EXPECT_EQ(image->Width(), 32);
  EXPECT_EQ(image->Height(), 32);
  for (int row = 0; row < 32; ++row) {
    for (int b = 0; b < 16; ++b) {
      const int low = (b + row) % 16;
      ASSERT_EQ(image->At(2 * b, row), low) << row << "," << b;
      ASSERT_EQ(image->At(2 * b + 1, row), low == 10 ? 0 : 15 - low) << row << "," << b;
    }
  }
}

// Rows are not padded to whole bytes: 0x21, 0x43, 0x65 become 1, 2, 3 and 4, 5, 6. Six pixels need
// three bytes, so the 0x07 does not show up.
TEST(IconFileTest, EvenWidthLetsABytesHalvesSpanTwoRows) {
  // W = 2: three pixels a row, so the second byte's high half starts row 1.
  const auto image =
      DecodeIcon(IconBytes("meridosta icon v1.0 miv13232\r\n", {2, 1, 0x21, 0x43, 0x65, 0x07}));
  ASSERT_TRUE(image);
  const std::vector<std::uint8_t> expected = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(image->pixels, expected);
}

// Byte 26 is 0x1A and still yields its own two pixels, 10 and then 1.
TEST(IconFileTest, ByteTwentySixEndsTheDataAndEveryLaterByteReadsAsIt) {
  const auto image =
      DecodeIcon(IconBytes("meridosta icon v1.0 miv13232\r\n", {3, 0, 0x21, 26, 0x43}));
  ASSERT_TRUE(image);
  const std::vector<std::uint8_t> expected = {1, 2, 10, 1};
  EXPECT_EQ(image->pixels, expected);
}

// A file must hold a byte for every two pixels its W and H ask for, whatever a byte 26
// among them makes of the rest.
TEST(IconFileTest, AFileShorterThanItsSizeAsksForIsRefused) {
  // rest holds everything after the signature line, W and H first. An odd pixel count rounds up: W
  // = 2, H = 0 asks for three pixels and so for two bytes.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> rest;
    bool decoded;
  };
  const Case cases[] = {
      {"largest size, no data", {255, 255}, false},
      {"largest size, some data", {255, 255, 0x11, 0x22}, false},
      {"only W", {31}, false},
      {"nothing after the signature", {}, false},
      {"3 x 1: one byte short", {2, 0, 0x21}, false},
      {"3 x 1: two bytes for three pixels", {2, 0, 0x21, 0x43}, true},
      {"4 x 1: a byte 26 and one after it", {3, 0, 26, 0x43}, true},
  };
  for (const Case& c : cases) {
    const auto image = DecodeIcon(IconBytes("meridosta icon v1.0 miv13232\r\n", c.rest));
    EXPECT_EQ(image.has_value(), c.decoded) << c.what;
  }
}

TEST(IconFileTest, FirstLineMustBeExactlyTheSignature) {
  const std::string_view lines[] = {
      "meridosta icon v1.0 miv13231\r\n",
      "meridosta icon v1.0 miv13232 \r\n",
      "MERIDOSTA ICON V1.0 MIV13232\r\n",
      "meridosta icon v1.0 miv1323",
      "",
  };
  // W = H = 1 needs two pixel bytes and gets them, so only the signature can cause the refusal.
  // The last two lines have no line end, so the data bytes run on into the first line.
  for (std::string_view line : lines) {
    EXPECT_FALSE(DecodeIcon(IconBytes(line, {1, 1, 0, 0}))) << line;
  }
  // A bare line feed or carriage return ends the line as well.
  EXPECT_TRUE(DecodeIcon(IconBytes("meridosta icon v1.0 miv13232\n", {1, 1, 0, 0})));
  EXPECT_TRUE(DecodeIcon(IconBytes("meridosta icon v1.0 miv13232\r", {1, 1, 0, 0})));
}

TEST(IconFileTest, EncodeGivesTheFileDecodeReadsBack) {
  IconImage image{{3, 2}, {}};
  for (int i = 0; i < 12; ++i) image.pixels.push_back(static_cast<std::uint8_t>(i));
  const auto file = EncodeIcon(image);
  ASSERT_TRUE(file);
  // Signature, two bytes of line end, W and H, then 4 x 3 = 12 pixels in 6 bytes.
  EXPECT_EQ(file->size(), kIconSignature.size() + 2 + 2 + 6);
  const auto back = DecodeIcon(*file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size, image.size);
  EXPECT_EQ(back->pixels, image.pixels);
}

// A low half of 10 with a high half of 1 makes byte 26. An H of 26 would be that byte in the
// header; a W of 26 means 27 columns and already falls under the odd width rule.
TEST(IconFileTest, EncodeRefusesWhatTheReaderCannotReadBack) {
  EXPECT_FALSE(EncodeIcon(IconImage{{2, 0}, {0, 0, 0}}));                          // odd width
  EXPECT_FALSE(EncodeIcon(IconImage{{1, 0}, {10, 1}}));                            // byte 26
  EXPECT_FALSE(EncodeIcon(IconImage{{1, 26}, std::vector<std::uint8_t>(54, 0)}));  // H = 26
}

TEST(IconFileTest, ReadIconFileReadsFromDisk) {
  const test::ScratchFolder folder("vdx_icon_file");
  const auto path = folder / "test.ico";
  const auto file = EncodeIcon(IconImage{{1, 1}, {1, 2, 3, 4}});
  ASSERT_TRUE(file);
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // they are read. Binary mode keeps the line end as it is.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file->data()),
             static_cast<std::streamsize>(file->size()));
  const auto image = ReadIconFile(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_FALSE(ReadIconFile(path));
}

}  // namespace
}  // namespace vdx::toolkit
