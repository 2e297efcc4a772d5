/*
 * Checks the path between the device's colours, the shared colour tables and the palette file.
 * Reading the hardware fills the tables, and restoring or loading shows colours on the device
 * again.
 */
#include "toolkit/video_palette.h"

#include <fstream>

#include "device_fixture.h"
#include "support/scratch_folder.h"
#include "toolkit/palette_file.h"

namespace vdx::toolkit {
namespace {

namespace fs = std::filesystem;

using VideoPaletteTest = DeviceTest;

TEST_F(VideoPaletteTest, HardwarePaletteFillsTheScreenColoursOnly) {
  Dev().SetPaletteRGB(6, 1, 2, 3);
  ReadHardwarePalette();
  EXPECT_EQ(RgbTable()[0], (RgbEntry{0, 0, 0}));
  EXPECT_EQ(RgbTable()[6], (RgbEntry{1, 2, 3}));
  EXPECT_EQ(RgbTable()[15], (RgbEntry{63, 63, 63}));
  EXPECT_EQ(RgbTable()[16], RgbEntry{});
  // The start palette is a second copy, which the change to colour 6 below must not reach.
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(StartupPalette()[i], RgbTable()[i]) << i;

  Dev().SetPaletteRGB(6, 60, 60, 60);
  RestoreStartupPalette();
  EXPECT_EQ(Dev().ShownColor(6), (platform::Rgb6{1, 2, 3}));
}

TEST_F(VideoPaletteTest, LoadedFileIsShownAndABrokenOneChangesNothing) {
  const test::ScratchFolder folder("vdx_video_palette");
  const fs::path file = folder / "palette.dat";
  ReadHardwarePalette();
  ColorSchemeTable scheme;
  scheme[scheme::kHotColor] = 12;
  RgbPalette rgb = RgbTable();
  rgb[1] = {10, 20, 30};
  ASSERT_TRUE(WritePaletteFile(file, scheme, rgb));

  ASSERT_EQ(LoadPaletteFile(file), PaletteFileStatus::kLoaded);
  EXPECT_EQ(ColorScheme()[scheme::kHotColor], 12);
  EXPECT_EQ(Dev().ShownColor(1), (platform::Rgb6{10, 20, 30}));

  // Both resets are needed: they remove what the good file set, in the tables and on the device,
  // so that any effect of the broken one would be seen.
  ResetToolkitState();
  Dev().Reset();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "short";
  EXPECT_EQ(LoadPaletteFile(file), PaletteFileStatus::kTooShort);
  EXPECT_EQ(ColorScheme(), ColorSchemeTable{});
  // This is the device's own colour 1 after a reset, not the one loaded before.
  EXPECT_EQ(Dev().ShownColor(1), (platform::Rgb6{0, 0, 42}));
}

}  // namespace
}  // namespace vdx::toolkit
