/*
 * Checks how the program's start options are parsed, where its data files are looked for, and how
 * its icon is turned into colours. The parser returns options and an error text together; an empty
 * error means the command line was accepted. The folder lookup also answers with an empty text
 * when it finds nothing.
 */
#include "main/program_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "main/data_files.h"
#include "support/scratch_folder.h"

namespace vdx::program {
namespace {

using Args = std::vector<std::string>;

// A leading bar makes a printer target a command, split at blanks into its arguments; without the
// bar it is a file name.
TEST(ProgramOptions, ReadsEveryOption) {
  const auto p =
      ParseProgramOptions({"--scale", "3", "--fullscreen", "--no-intro", "--lpt1", "out.prn",
                           "--lpt2", "|lp -o raw", "--headless", "--script", "s.txt"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.scale, 3);
  EXPECT_TRUE(p.options.fullscreen);
  EXPECT_FALSE(p.options.intro);
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.script, "s.txt");
  // Both targets are optional values and are dereferenced below, so the test has to stop here if
  // one is missing.
  ASSERT_TRUE(p.options.lpt1 && p.options.lpt2);
  EXPECT_EQ(p.options.lpt1->file, "out.prn");
  EXPECT_EQ(p.options.lpt2->command, (Args{"lp", "-o", "raw"}));
  EXPECT_TRUE(p.options.lpt2->file.empty());
}

// Scale 0 stands for no scale asked for. It can only come from leaving the option out, since an
// explicit 0 is refused below.
TEST(ProgramOptions, DefaultsPlayTheIntroInAWindowOfTheFittingScale) {
  const auto p = ParseProgramOptions({});
  EXPECT_EQ(p.error, "");
  EXPECT_EQ(p.options.scale, 0);
  EXPECT_TRUE(p.options.intro);
  EXPECT_FALSE(p.options.headless || p.options.fullscreen || p.options.lpt1);
}

// 0 and 17 lie outside the accepted scales. --headless and --script are each refused alone, though
// the first test passes them together.
TEST(ProgramOptions, RefusesWhatItCannotUse) {
  const Args bad[] = {
      {"--scale"},           {"--scale", "0"}, {"--scale", "17"}, {"--scale", "2x"}, {"--headless"},
      {"--script", "s.txt"}, {"--lpt1", "|"},  {"--lpt1", ""},    {"--bogus"},       {"s.txt"}};
  for (const Args& args : bad) EXPECT_NE(ParseProgramOptions(args).error, "") << args[0];
}

// --headless without a script is an error in the test above, but --version lifts that requirement.
TEST(ProgramOptions, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(ParseProgramOptions({"--help"}).options.help);
  EXPECT_TRUE(ParseProgramOptions({"--headless", "--version"}).options.version);
  EXPECT_EQ(ParseProgramOptions({"--headless", "--version"}).error, "");
}

TEST(DataFiles, TheDriverPathComesFirstThenTheProgramsOwnFolders) {
  const test::ScratchFolder folder("vdx_data_files");
  std::ofstream(folder / "window.ico") << "x";
  // The folder comes back with a trailing slash, so callers can append a file name directly, as is
  // done below.
  EXPECT_EQ(FindDataFolder(folder.Path().string(), "window.ico"), folder.Path().string() + "/");
  // The source tree's assets hold the icon.
  const std::string fallback = FindDataFolder("/nonexistent", "window.ico");
  EXPECT_FALSE(fallback.empty());
  EXPECT_TRUE(std::filesystem::exists(fallback + "window.ico"));
  EXPECT_EQ(FindDataFolder("", "no-such-file.xyz"), "");
}

// The size holds the last column and row, so {1, 0} is two pixels wide and one high. At scale 2
// that makes 4 by 2 = 8 entries, row after row: two yellow, two blue, then the same again, which
// puts blue at index 7.
TEST(DataFiles, TheIconIsDrawnInTheDefaultPaletteAtAnyScale) {
  toolkit::IconImage icon;
  icon.size = {1, 0};
  icon.pixels = {14, 1};
  const auto rgb = IconRgb(icon, 2);
  ASSERT_EQ(rgb.size(), 8u);
  EXPECT_EQ(rgb[0], 0xFFFF55u);
  EXPECT_EQ(rgb[1], 0xFFFF55u);
  EXPECT_EQ(rgb[2], 0x0000AAu);
  EXPECT_EQ(rgb[7], 0x0000AAu);
}

}  // namespace
}  // namespace vdx::program
