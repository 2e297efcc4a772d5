#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vdx::test {

// A folder of its own for the running test, empty at the start and removed with the object;
// the name holds the test's name and the process id, as CTest runs tests in parallel.
// Invariant: Path() exists while the object lives, unless the test removed it.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view stem) : path_(UniquePath(stem)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Stands for its path wherever the file system functions take one.
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  std::string string() const { return path_.string(); }
  // The full name of a file in the folder, as the readers and writers take it.
  std::string In(const std::string& name) const { return (path_ / name).string(); }

 private:
  static std::filesystem::path UniquePath(std::string_view stem) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           (std::string(stem) + "_" + (info ? info->name() : "x") + "_" + std::to_string(getpid()));
  }

  std::filesystem::path path_;
};

// A scratch folder that is the working directory while the object lives, for code that
// reads and writes the current directory. Invariant: the directory before it comes back
// before the folder is removed.
class ScratchWorkingFolder : public ScratchFolder {
 public:
  explicit ScratchWorkingFolder(std::string_view stem)
      : ScratchFolder(stem), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(Path());
  }
  ~ScratchWorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

}  // namespace vdx::test
