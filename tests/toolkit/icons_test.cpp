/*
 * Loads icon files from a folder and checks the pictures kept for them by putting them back on the
 * screen. LoadIcons makes one entry for each icon file it takes, the newest in front, and FindIcon
 * looks them up by upper-cased file name without the folder. ReadIcon draws a single file directly
 * and reports its size. Files are written with relative names, so the tests depend on the scratch
 * working directory.
 */
#include "toolkit/icons.h"

#include <fstream>

#include "device_fixture.h"
#include "support/scratch_folder.h"
#include "window_icon_art.h"

namespace vdx::toolkit {
namespace {

namespace fs = std::filesystem;

// Runs in an empty working directory of its own.
class IconsTest : public DeviceTest {
 protected:
  static void Write(const fs::path& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  // Values run from 2 to 10, so no byte gets a high half of 1 and byte 26 cannot arise. w must be
  // odd, giving an even width, or EncodeIcon returns nothing and the callers dereference an empty
  // result.
  static IconImage Checkered(int w, int h) {
    IconImage image{{w, h}, {}};
    for (int row = 0; row <= h; ++row) {
      for (int column = 0; column <= w; ++column) {
        image.pixels.push_back(static_cast<std::uint8_t>((row + 3 * column) % 9 + 2));
      }
    }
    return image;
  }

  // The picture put back on page 0 at (x, y) matches the image pixel for pixel.
  static void ExpectShows(const std::vector<std::uint8_t>& picture, const IconImage& image, int x,
                          int y) {
    ASSERT_TRUE(Dev().RestoreRect(x, y, picture, 0));
    for (int row = 0; row < image.Height(); ++row) {
      for (int column = 0; column < image.Width(); ++column) {
        ASSERT_EQ(Pixel(x + column, y + row), image.At(column, row)) << column << "," << row;
      }
    }
  }

  const test::ScratchWorkingFolder dir_{"vdx_icons"};
};

TEST_F(IconsTest, LoadsEveryIconOnTheHiddenPageUnderItsUpperCasedName) {
  Write("window.ico", *EncodeIcon(WindowIconImage()));
  Write("small.ICO", *EncodeIcon(Checkered(3, 2)));
  Write("readme.txt", {1, 2, 3});
  LoadIcons();

  // Loading has to switch back to page 0 and leave it black, as the icons are drawn elsewhere.
  EXPECT_EQ(Dev().DrawPage(), 0);
  EXPECT_EQ(Page(0), std::vector<std::uint8_t>(640 * 480, 0));
  ASSERT_EQ(Icons().Entries().size(), 2u);
  const IconEntry& newest = Icons().Entries().front();
  EXPECT_EQ(newest.IconFile, "WINDOW.ICO");  // listed by name, so loaded last
  // Four bytes, then for each row four times the width in whole bytes: 32 rows of 4 x 4 make 516
  // in all.
  EXPECT_EQ(newest.ImageBytes, 4 + 32 * 4 * 4);
  EXPECT_EQ(newest.Picture.size(), newest.ImageBytes);

  const auto* window = FindIcon("WINDOW.ICO");
  ASSERT_NE(window, nullptr);
  ExpectShows(*window, WindowIconImage(), 200, 100);
  const auto* small = FindIcon("SMALL.ICO");
  ASSERT_NE(small, nullptr);
  ExpectShows(*small, Checkered(3, 2), 300, 100);
  // Lookup is case-sensitive, although small.ICO and window.ico were both picked up as icon files.
  EXPECT_EQ(FindIcon("window.ico"), nullptr);
  EXPECT_EQ(FindIcon("README.TXT"), nullptr);

  FreeIcons();
  EXPECT_EQ(FindIcon("WINDOW.ICO"), nullptr);
}

// Names are loaded in order, so a.ico comes before b.ico. The foreign file still gets an entry of
// its own, filled with a copy of what A.ICO shows.
TEST_F(IconsTest, FileWithoutSignatureTakesThePreviousIconsPicture) {
  Write("a.ico", *EncodeIcon(Checkered(5, 4)));
  std::vector<std::uint8_t> foreign = {'P', 'N', 'G', '\r', '\n', 1, 1, 0xFF};
  Write("b.ico", foreign);
  LoadIcons();
  const auto* a = FindIcon("A.ICO");
  const auto* b = FindIcon("B.ICO");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(*b, *a);
}

// The signature line, W and H of the largest icon, then count pixel bytes.
std::vector<std::uint8_t> LargestIconFile(std::size_t count) {
  const std::string head = std::string(kIconSignature) + "\r\n\xFF\xFF";
  std::vector<std::uint8_t> file(head.begin(), head.end());
  file.resize(file.size() + count, 0x21);
  return file;
}

TEST_F(IconsTest, TheLargestIconStaysOnTheScreen) {
  Write("big.ico", LargestIconFile(256 * 128));
  IconSize size{7, 7};
  // From (600, 460) only 40 columns and 20 rows fit on the screen. The last visible pixel is in
  // column 39, an odd one, and so has colour 2.
  ASSERT_TRUE(ReadIcon("big.ico", 600, 460, size));
  EXPECT_EQ(size, (IconSize{255, 255}));
  EXPECT_EQ(Pixel(600, 460), 1);
  EXPECT_EQ(Pixel(601, 460), 2);
  EXPECT_EQ(Pixel(639, 479), 2);

  LoadIcons();
  ASSERT_EQ(Icons().Entries().size(), 1u);
  EXPECT_EQ(Icons().Entries().front().ImageBytes, 4 + 256 * 4 * 32);
}

// A header claiming more pixels than the file holds is refused, so a folder of small
// files cannot take much memory; and only so many files are read.
TEST_F(IconsTest, IconsAreBoundByTheirFilesLengthAndCount) {
  // One byte short is enough to refuse the file, with neither size nor screen touched.
  Write("short.ico", LargestIconFile(256 * 128 - 1));
  IconSize size{7, 7};
  EXPECT_FALSE(ReadIcon("short.ico", 0, 0, size));
  EXPECT_EQ(size, (IconSize{7, 7}));
  EXPECT_EQ(Pixel(0, 0), 0);
  fs::remove("short.ico");
  const auto small = *EncodeIcon(Checkered(3, 2));
  // Even numbers claim the largest size without any pixel data, odd ones are real 4 x 3 icons.
  // Refused files count towards the limit too, and none may hold more than the 16 bytes of a small
  // picture.
  for (int i = 0; i < kMaxIconFiles + 10; ++i) {
    Write("i" + std::to_string(1000 + i) + ".ico", i % 2 ? small : LargestIconFile(0));
  }
  LoadIcons();
  ASSERT_EQ(Icons().Entries().size(), static_cast<std::size_t>(kMaxIconFiles));
  for (const IconEntry& entry : Icons().Entries()) EXPECT_LE(entry.Picture.size(), 4u + 3 * 4);
}

TEST_F(IconsTest, LoadsFromAnotherFolder) {
  fs::create_directory("data");
  Write("data/window.ico", *EncodeIcon(WindowIconImage()));
  LoadIcons("data/");
  const auto* window = FindIcon("WINDOW.ICO");
  ASSERT_NE(window, nullptr);
  ExpectShows(*window, WindowIconImage(), 10, 10);
}

TEST_F(IconsTest, MissingFileDrawsNothingAndKeepsTheSize) {
  IconSize size{31, 31};
  EXPECT_FALSE(ReadIcon("none.ico", 0, 0, size));
  EXPECT_EQ(size, (IconSize{31, 31}));
  EXPECT_EQ(Page(0), std::vector<std::uint8_t>(640 * 480, 0));
}

TEST(WindowIconAssetTest, ShippedFileIsTheDesignedPicture) {
  std::ifstream in(fs::path(VDX_SOURCE_DIR) / "assets" / "window.ico", std::ios::binary);
  ASSERT_TRUE(in);
  // Stream buffer iterators take the bytes raw, without skipping white space. The extra
  // parentheses keep the line from being parsed as a function declaration.
  const std::vector<std::uint8_t> shipped((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
  // An empty result from EncodeIcon would compare unequal, so a failed encoding fails here too.
  EXPECT_EQ(shipped, EncodeIcon(WindowIconImage()));
  const auto image = DecodeIcon(shipped);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 32);
  EXPECT_EQ(image->Height(), 32);
  EXPECT_EQ(shipped.size(), kIconSignature.size() + 2 + 2 + 512);
}

}  // namespace
}  // namespace vdx::toolkit
