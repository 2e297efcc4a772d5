#include "platform/directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../web_skips.h"
#include "platform/services.h"
#include "support/scratch_folder.h"

namespace vdx::platform {
namespace {

namespace fs = std::filesystem;

TEST(Wildcard, DosRulesCaseInsensitive) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // A pattern must cover the whole name, so "*.dat" rejects "foo.data". A dot before a final star
  // may go unmatched ("FOO.*" takes "foo"), while a closing dot admits just names without an
  // extension.
  const Case cases[] = {
      {"*.dat", "FOO.DAT", true}, {"*.dat", "foo.dat", true}, {"*.dat", "foo.data", false},
      {"*.*", "README", true},    {"*.*", "a.b.c", true},     {"*.ico", "window.ico", true},
      {"?.fun", "a.fun", true},   {"?.fun", "ab.fun", false}, {"FOO.*", "foo", true},
      {"*.", "noext", true},      {"*.", "has.ext", false},   {"*", "anything.x", true},
      {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

class ListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "sub");
    fs::create_directories(root_ / ".hiddendir");
    for (const char* name : {"b.dat", "A.DAT", "c.fun", ".hidden.dat"}) {
      std::ofstream(root_ / name) << "x";
    }
    ASSERT_TRUE(ChangeDirectory(root_.Path().string()));
  }
  void TearDown() override { ResetServices(); }
  // Joins name and decimal attribute, as in "b.dat:32", so one comparison checks order, names and
  // attributes. A failed ListFirst gives an empty vector.
  static std::vector<std::string> List(const std::string& mask, std::uint8_t attribute) {
    std::vector<std::string> names;
    DirEntry e;
    for (bool ok = ListFirst(mask, attribute, e); ok; ok = ListNext(e)) {
      names.push_back(e.name + ":" + std::to_string(e.attr));
    }
    return names;
  }
  const test::ScratchWorkingFolder root_{"vdx_listing"};
};

TEST_F(ListingTest, FilesMatchCaseInsensitivelyAndComeSorted) {
  // ".hidden.dat" fits the mask too, but is left out because hidden entries were not asked for.
  EXPECT_EQ(List("*.dat", attr::kArchive), (std::vector<std::string>{"A.DAT:32", "b.dat:32"}));
}

TEST_F(ListingTest, DirectoriesOnlyWhenAskedForAndHiddenOnlyWithAll) {
  // Attributes are sums of bits: 32 for a file, 16 for a folder, 2 for hidden, hence 34 and 18.
  EXPECT_EQ(List("*.*", attr::kAnyFile),
            (std::vector<std::string>{".:16", "..:16", ".hidden.dat:34", ".hiddendir:18",
                                      "A.DAT:32", "b.dat:32", "c.fun:32", "sub:16"}));
  // Asking for directories adds them to the plain files instead of filtering the files out.
  EXPECT_EQ(
      List("*.*", attr::kDirectory),
      (std::vector<std::string>{".:16", "..:16", "A.DAT:32", "b.dat:32", "c.fun:32", "sub:16"}));
}

TEST_F(ListingTest, MaskMayNameAFolderAndAMissingFolderListsNothing) {
  std::ofstream(root_ / "sub" / "in.fun") << "y";
  EXPECT_EQ(List("sub/*.fun", attr::kAnyFile), (std::vector<std::string>{"in.fun:32"}));
  EXPECT_TRUE(List("nowhere/*.*", attr::kAnyFile).empty());
  DirEntry e;
  // The failed search leaves nothing to continue, not even the earlier one in "sub".
  EXPECT_FALSE(ListNext(e));
}

TEST_F(ListingTest, WorkingDirectoryAndNoDrives) {
  EXPECT_EQ(fs::path(WorkingDirectory()), fs::canonical(root_.Path()));
  EXPECT_TRUE(ChangeDirectory("sub"));
  EXPECT_EQ(fs::path(WorkingDirectory()).filename(), "sub");
  EXPECT_FALSE(ChangeDirectory("missing"));
  std::string dir;
  for (char letter : {'A', 'C', 'Z'}) {
    EXPECT_FALSE(SelectDrive(letter));
    EXPECT_FALSE(DriveDirectory(letter, dir));
  }
}

// A removed working folder has no name; the home folder is where files can go instead.
TEST_F(ListingTest, ARemovedWorkingFolderHasNoNameAndTheHomeFolderIsFound) {
  ASSERT_TRUE(ChangeDirectory("sub"));
  fs::remove_all(root_ / "sub");
  EXPECT_EQ(WorkingDirectory(), "");
  const char* kept = std::getenv("HOME");
  // Copied because setenv may invalidate getenv's pointer; nullopt keeps an unset HOME distinct
  // from an empty one.
  const std::optional<std::string> previous =
      kept ? std::optional<std::string>(kept) : std::nullopt;
  ::setenv("HOME", root_.Path().c_str(), 1);
  EXPECT_EQ(HomeDirectory(), root_.Path().string());
  // A home that is no absolute folder is not taken: the account's is.
  VDX_SKIP_IN_WEB_BUILD("needs a user account's home, which WebAssembly lacks");
  for (const char* home : {"sub", "", "/missing/folder"}) {
    ::setenv("HOME", home, 1);
    // The account's home differs between machines, so only the rejection can be checked.
    EXPECT_NE(HomeDirectory(), home);
  }
  if (previous) {
    ::setenv("HOME", previous->c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  // An absolute path is needed, since the current folder no longer exists.
  ASSERT_TRUE(ChangeDirectory(root_.Path().string()));
}

}  // namespace
}  // namespace vdx::platform
