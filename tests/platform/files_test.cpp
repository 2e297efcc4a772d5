#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace vdx::platform {
namespace {

namespace fs = std::filesystem;

TEST(Files, ReplaceAndReadBack) {
  const fs::path root = UniqueFolder("vdx_files");
  fs::create_directories(root);
  const std::string file = (root / "data.bin").string();
  const std::vector<std::uint8_t> first = {1, 2, 3}, second = {9};
  ASSERT_TRUE(ReplaceFile(file, first));
  ASSERT_TRUE(ReplaceFile(file, second));
  EXPECT_EQ(ReadFileBytes(file, 100), second);
  EXPECT_FALSE(fs::exists(file + ".tmp"));
  EXPECT_FALSE(ReadFileBytes(file, 0));  // larger than allowed
  EXPECT_FALSE(ReadFileBytes((root / "missing").string(), 100));
  EXPECT_FALSE(ReplaceFile((root / "no" / "dir" / "f").string(), first));
  // A link is written through, not replaced.
  fs::create_symlink(root / "data.bin", root / "link.bin");
  ASSERT_TRUE(ReplaceFile((root / "link.bin").string(), first));
  EXPECT_TRUE(fs::is_symlink(root / "link.bin"));
  EXPECT_EQ(ReadFileBytes(file, 100), first);
  fs::remove_all(root);
}

}  // namespace
}  // namespace vdx::platform
