#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "../web_skips.h"
#include "failing_targets.h"
#include "support/scratch_folder.h"

namespace vdx::platform {
namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(root.Path()))
      names.insert(entry.path().filename());
    return names;
  }
  static unsigned Mode(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
  }

  const test::ScratchFolder root{"vdx_files"};
  const std::vector<std::uint8_t> first = {1, 2, 3}, second = {9};
};

TEST_F(Files, ReplaceAndReadBack) {
  const std::string file = (root / "data.bin").string();
  ASSERT_TRUE(ReplaceFile(file, first));
  ASSERT_TRUE(ReplaceFile(file, second));
  // The read result is optional and equals the vector only if it holds a value, so a failed read
  // fails here too.
  EXPECT_EQ(ReadFileBytes(file, 100), second);
  EXPECT_EQ(Names(), std::set<std::string>{"data.bin"});  // no temporary file left
  EXPECT_FALSE(ReadFileBytes(file, 0));                   // larger than allowed
  EXPECT_FALSE(ReadFileBytes((root / "missing").string(), 100));
  EXPECT_FALSE(ReplaceFile((root / "no" / "dir" / "f").string(), first));
  // A link is followed: its target is replaced and the link stays.
  fs::create_directories(root / "sub");
  // The target is relative to the folder of the link, not to the working directory: from root/sub,
  // "../data.bin" is root/data.bin.
  fs::create_symlink("../data.bin", root / "sub" / "link.bin");
  ASSERT_TRUE(ReplaceFile((root / "sub" / "link.bin").string(), first));
  EXPECT_TRUE(fs::is_symlink(root / "sub" / "link.bin"));
  EXPECT_EQ(ReadFileBytes(file, 100), first);
  EXPECT_EQ(Names(), (std::set<std::string>{"data.bin", "sub"}));
}

// The kernel follows at most 40 links; a longer chain, or a loop, is refused whole rather
// than its last link replaced by a file.
TEST_F(Files, ALinkChainTooLongToFollowIsRefusedAndStays) {
  const fs::path file = root / "data.bin";
  ASSERT_TRUE(ReplaceFile(file.string(), first));
  std::string next = "data.bin";
  for (int n = 1; n <= 41; ++n) {
    const std::string link = "link" + std::to_string(n);
    fs::create_symlink(next, root / link);
    next = link;
  }
  ASSERT_TRUE(ReplaceFile((root / "link40").string(), second));
  EXPECT_EQ(ReadFileBytes(file.string(), 100), second);
  EXPECT_FALSE(ReplaceFile((root / "link41").string(), first));
  fs::create_symlink("loop_b", root / "loop_a");
  fs::create_symlink("loop_a", root / "loop_b");
  EXPECT_FALSE(ReplaceFile((root / "loop_a").string(), first));
  EXPECT_EQ(ReadFileBytes(file.string(), 100), second);
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.path() == file) continue;
    EXPECT_TRUE(fs::is_symlink(entry.symlink_status())) << entry.path();
  }
  EXPECT_EQ(Names().size(), 44u);
}

TEST_F(Files, ASaveKeepsTheModeAndLeavesOtherFilesAlone) {
  const fs::path file = root / "data.bin";
  ASSERT_TRUE(ReplaceFile(file.string(), first));
  ::chmod(file.c_str(), 0640);
  // Occupies a likely name for a temporary file. The save must neither overwrite nor delete it, so
  // its 14 bytes are checked below.
  std::ofstream(root / "data.bin.tmp") << "the user's own";
  ASSERT_TRUE(ReplaceFile(file.string(), second));
  EXPECT_EQ(Mode(file), 0640u);
  EXPECT_EQ(ReadFileBytes((root / "data.bin.tmp").string(), 100)->size(), 14u);
  EXPECT_EQ(Names(), (std::set<std::string>{"data.bin", "data.bin.tmp"}));
  // A new file takes its mode from the creation mask, as any other program's.
  const mode_t old = ::umask(027);
  ASSERT_TRUE(ReplaceFile((root / "new.bin").string(), first));
  ::umask(old);
  // 0666 without the bits of 027 leaves 0640.
  EXPECT_EQ(Mode(root / "new.bin"), 0640u);
}

// A save that runs out of room, directly and through a link; the file-size limit's signal
// does not end the program half-way.
TEST_F(Files, AFailedSaveLeavesTheOldFileAsItWas) {
  VDX_NEEDS_FILE_SIZE_LIMIT();
  const fs::path file = root / "data.bin";
  ASSERT_TRUE(ReplaceFile(file.string(), first));
  fs::create_symlink("data.bin", root / "link.bin");
  const std::vector<std::uint8_t> large(4096, 7);
  for (const fs::path& path : {file, root / "link.bin"}) {
    EXPECT_EQ(SavedWithTinyFileLimit([&] { return ReplaceFile(path.string(), large); }), false)
        << path;
    EXPECT_EQ(ReadFileBytes(file.string(), 100), first) << path;
    EXPECT_TRUE(fs::is_symlink(root / "link.bin"));
    EXPECT_EQ(Names(), (std::set<std::string>{"data.bin", "link.bin"})) << path;
  }
}

// The user's own read-only file and, in a folder everybody may write, another user's file
// stay as they are; a file the user may write is replaced there.
TEST_F(Files, AFileTheUserMayNotWriteIsRefused) {
  VDX_NEEDS_OTHER_USERS();
  const bool asRoot = geteuid() == 0;
  for (const char* name : {"own.bin", "other.bin", "writable.bin"})
    ASSERT_TRUE(ReplaceFile((root / name).string(), first));
  ::chmod((root / "own.bin").c_str(), 0444);
  ::chmod(root.c_str(), 0777);
  if (asRoot) {
    for (const char* name : {"own.bin", "writable.bin"})
      ASSERT_EQ(::chown((root / name).c_str(), kNobody, kNobody), 0);
  }
  const auto saved = [&](const char* name) {
    return AsOrdinaryUser([&] { return ReplaceFile((root / name).string(), second); });
  };
  EXPECT_EQ(saved("own.bin"), false);
  EXPECT_EQ(ReadFileBytes((root / "own.bin").string(), 100), first);
  EXPECT_EQ(Mode(root / "own.bin"), 0444u);
  if (asRoot) {
    EXPECT_EQ(saved("other.bin"), false);
    EXPECT_EQ(ReadFileBytes((root / "other.bin").string(), 100), first);
  }
  EXPECT_EQ(saved("writable.bin"), true);
  EXPECT_EQ(ReadFileBytes((root / "writable.bin").string(), 100), second);
  EXPECT_EQ(Names(), (std::set<std::string>{"own.bin", "other.bin", "writable.bin"}));
}

TEST_F(Files, TheStartOfAFile) {
  const std::string file = (root / "data.bin").string();
  ASSERT_TRUE(ReplaceFile(file, first));
  EXPECT_EQ(ReadFileStart(file, 2), (std::vector<std::uint8_t>{1, 2}));
  // Asking for more than the file holds is no error: all 3 bytes come back. The limit of
  // ReadFileBytes works differently and refuses a file that exceeds it.
  EXPECT_EQ(ReadFileStart(file, 10), first);
  EXPECT_FALSE(ReadFileStart((root / "missing").string(), 10));
}

// A pipe without a writer would make an ordinary open wait for ever; the alarm ends the
// test instead.
TEST_F(Files, WhatIsNoRegularFileIsRefusedAtOnce) {
  VDX_NEEDS_FIFOS();
  const fs::path fifo = root / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::alarm(10);
  for (const fs::path& path : {fifo, fs::path("/dev/null"), root.Path()}) {
    EXPECT_FALSE(ReadFileBytes(path.string(), 100)) << path;
    EXPECT_FALSE(ReadFileStart(path.string(), 100)) << path;
  }
  EXPECT_FALSE(ReplaceFile(fifo.string(), first));  // nobody reads it
  EXPECT_FALSE(ReplaceFile(root.Path().string(), first));
  ::alarm(0);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(root));
}

// The program writing to it must live on.
TEST_F(Files, AReaderThatGoesAwayFailsTheSave) {
  VDX_NEEDS_FIFOS();
  const fs::path fifo = root / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const LeavingReader reader(fifo);
  EXPECT_FALSE(ReplaceFile(fifo.string(), std::vector<std::uint8_t>(1 << 20, 1)));
}

}  // namespace
}  // namespace vdx::platform
