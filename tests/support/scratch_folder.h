#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vdx::test {

// A new empty folder of its own, removed with the object: tests and fuzz targets run in
// parallel. Invariant: Path() exists while the object lives, unless its user removed it.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view stem) : path_(MadeFolder(stem)) {}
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
  const char* c_str() const { return path_.c_str(); }
  // The full name of a file in the folder, as the readers and writers take it.
  std::string In(const std::string& name) const { return (path_ / name).string(); }

 private:
  // A scratch folder is where everything else starts: without one nothing can run.
  static std::filesystem::path MadeFolder(std::string_view stem) {
    std::string name =
        (std::filesystem::temp_directory_path() / (std::string(stem) + "_XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    return name;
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
