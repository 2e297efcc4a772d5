#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vdx::platform {

// A folder name of its own for each test process, as CTest runs tests in parallel.
inline std::filesystem::path UniqueFolder(const std::string& stem) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() /
         (stem + "_" + (info ? info->name() : "x") + "_" + std::to_string(getpid()));
}

// What save returns in a child process whose files may not grow beyond a few bytes, as on
// a full disk; nullopt when the child did not end normally.
inline std::optional<bool> SavedWithTinyFileLimit(const std::function<bool()>& save) {
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails instead
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(save() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status) == 1;
}

}  // namespace vdx::platform
