#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace vdx::platform {

// A folder name of its own for each test process, as CTest runs tests in parallel.
inline std::filesystem::path UniqueFolder(const std::string& stem) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() /
         (stem + "_" + (info ? info->name() : "x") + "_" + std::to_string(getpid()));
}

}  // namespace vdx::platform
