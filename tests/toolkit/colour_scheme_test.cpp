/*
 * Checks the colour scheme table both as a local object and through the shared state behind
 * ColorScheme() and RgbTable(). The first two tests build their own table and touch nothing
 * shared. The last one changes the shared tables, so it resets the toolkit state before and after
 * and depends on no other test's order.
 */
#include "toolkit/colour_scheme.h"

#include <gtest/gtest.h>

#include "toolkit/toolkit_state.h"

namespace vdx::toolkit {
namespace {

TEST(ColorSchemeTest, DefaultsNameTheToolkitEntriesOnly) {
  const ColorSchemeTable table;
  EXPECT_EQ(table.Name(scheme::kBackground), "Hintergrund");
  EXPECT_EQ(table[scheme::kBackground], 7);
  EXPECT_EQ(table.Name(scheme::kHotColor), "Hotcolor");
  EXPECT_EQ(table[scheme::kHotColor], 4);
  EXPECT_EQ(table.Name(scheme::kWinTitleText), "Win-Titelfarbe");
  EXPECT_EQ(table[scheme::kWinTitleText], 14);
  EXPECT_EQ(table.Name(scheme::kListBkg), "Liste Bkg");
  EXPECT_EQ(table[scheme::kListBkg], 15);
  EXPECT_EQ(table.Name(scheme::kListKeyboard), "List Keyboard");
  EXPECT_EQ(table[scheme::kListKeyboard], 2);
  EXPECT_EQ(table.Name(scheme::kListText), "List Schrift");
  for (int entry = scheme::kFirstFreeEntry; entry < 256; ++entry) {
    EXPECT_EQ(table.Name(static_cast<std::uint8_t>(entry)), "") << entry;
    EXPECT_EQ(table[static_cast<std::uint8_t>(entry)], 0) << entry;
  }
}

TEST(ColorSchemeTest, RegisteredNamesAreCutToFifteenCharacters) {
  ColorSchemeTable table;
  // A name of up to 15 characters is kept whole. "Ein sehr langer Name" has 20 and is cut after
  // "langer".
  table.Register(21, "Koordinaten", 15);
  table.Register(22, "Ein sehr langer Name", 3);
  EXPECT_EQ(table.Name(21), "Koordinaten");
  EXPECT_EQ(table[21], 15);
  EXPECT_EQ(table.Name(22), "Ein sehr langer");
  EXPECT_EQ(table[22], 3);
}

TEST(ColorSchemeTest, ResetRestoresTheDefaultsAndForgetsRegistrations) {
  ResetToolkitState();
  RegisterSchemeEntry(23, "Punkte", 14);
  ColorScheme()[scheme::kHotColor] = 9;
  RgbTable()[3] = {1, 2, 3};
  ResetToolkitState();
  EXPECT_EQ(ColorScheme(), ColorSchemeTable{});
  EXPECT_EQ(ColorScheme().Name(23), "");
  // The default isn't black: red is 252, so a reset that merely zeroed the entry would fail.
  EXPECT_EQ(RgbTable()[3], RgbEntry{});
  EXPECT_EQ(RgbTable()[3].red, 252);
}

}  // namespace
}  // namespace vdx::toolkit
