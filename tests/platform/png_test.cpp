/*
 * Saves the device's draw page as a PNG and reads the file back through libpng, so that what is
 * stored on disk can be compared with what the device itself reports. The fixture supplies a
 * scratch folder and one target path; a test draws, saves with WritePagePng and then either
 * decodes the file or compares its raw bytes. One test covers pixel indices and palette, the other
 * a save that fails over an existing picture.
 */
#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "../web_skips.h"
#include "failing_targets.h"
#include "platform/files.h"
#include "support/device_fixture.h"
#include "support/scratch_folder.h"

namespace vdx::platform {
namespace {

namespace fs = std::filesystem;
using test::DeviceTest;

// A PNG as libpng reads it without transformations.
struct ReadPng {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  std::vector<png_color> palette;
  std::vector<std::vector<std::uint8_t>> rows;
};

// Gives nullopt when the file cannot be opened or libpng reports an error, so callers assert on
// the result before using it.
std::optional<ReadPng> Read(const fs::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  ReadPng result;
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero; the
  // struct and the file have to be released here because the code below is not resumed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return std::nullopt;
  }
  png_init_io(png, in);
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_get_IHDR(png, info, &result.width, &result.height, &result.bitDepth, &result.colourType,
               nullptr, nullptr, nullptr);
  png_colorp palette = nullptr;
  int entries = 0;
  // Palette and rows lie in memory that libpng owns, so both are copied before the read struct is
  // destroyed.
  if (png_get_PLTE(png, info, &palette, &entries) != 0)
    result.palette.assign(palette, palette + entries);
  png_bytepp rows = png_get_rows(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  for (png_uint_32 y = 0; y < result.height; ++y)
    result.rows.emplace_back(rows[y], rows[y] + rowBytes);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  return result;
}

class PngTest : public DeviceTest {
 protected:
  const test::ScratchFolder root{"vdx_png"};
  const fs::path file = root / "page.png";
};

TEST_F(PngTest, KeepsEveryPixelsColourIndexAndTheShownPalette) {
  for (int c = 0; c < 16; ++c) {
    dev.SetDrawColor(c);
    dev.FillRect(c * 40, 0, c * 40 + 39, 479);
  }
  // The last pixel sits in the low half of the last byte of its row, so a slip at the very end of
  // the data would show.
  dev.SetPixel(639, 479, 5);
  dev.SetPaletteRegister(3, 20);  // shows brown where colour 3 stands
  ASSERT_TRUE(WritePagePng(dev, dev.DrawPage(), file.string()));
  const auto png = Read(file);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 640u);
  EXPECT_EQ(png->height, 480u);
  EXPECT_EQ(png->bitDepth, 4);
  EXPECT_EQ(png->colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(png->palette.size(), 16u);
  for (int c = 0; c < 16; ++c) {
    const Rgb6 shown = dev.ShownColor(c);
    const png_color entry = png->palette[static_cast<std::size_t>(c)];
    EXPECT_EQ(entry.red, shown.r * 255 / 63) << c;
    EXPECT_EQ(entry.green, shown.g * 255 / 63) << c;
    EXPECT_EQ(entry.blue, shown.b * 255 / 63) << c;
  }
  // A 6-bit level of 42 becomes 42 * 255 / 63 = 170; the fixed number does not depend on
  // ShownColor.
  EXPECT_EQ(png->palette[3].red, 170);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t packed =
          png->rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / 2)];
      // Two pixels share a byte, the left one in the high half: 0x5A holds 5 at an even x and 10
      // at the next.
      const int index = x % 2 == 0 ? packed >> 4 : packed & 0x0F;
      ASSERT_EQ(index, dev.ReadPixel(x, y)) << x << "," << y;
    }
  }
}

TEST_F(PngTest, AFailedSaveLeavesTheOldPicture) {
  VDX_NEEDS_FILE_SIZE_LIMIT();
  ASSERT_TRUE(WritePagePng(dev, dev.DrawPage(), file.string()));
  const auto before = ReadFileBytes(file.string(), 1 << 20);
  // Changes the page first, because saving the same picture again could not be told from keeping
  // the old file.
  dev.SetDrawColor(9);
  dev.DrawLine(0, 0, 639, 479);
  EXPECT_EQ(
      SavedWithTinyFileLimit([&] { return WritePagePng(dev, dev.DrawPage(), file.string()); }),
      false);
  EXPECT_EQ(ReadFileBytes(file.string(), 1 << 20), before);
  // The picture is the folder's only entry, so the failed save left no partial file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vdx::platform
