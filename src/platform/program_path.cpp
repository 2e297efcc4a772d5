#include "platform/program_path.h"

#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#endif

namespace vdx::platform {

#ifdef __EMSCRIPTEN__

namespace {

// A new UTF-8 string of the script node runs, or null in a browser.
// clang-format off
EM_JS(char*, NodeScriptPath, (), {
  if (typeof process == 'undefined' || !process.argv || process.argv.length < 2) return 0;
  return allocateUTF8(require('path').resolve(process.argv[1]));
});
// clang-format on

}  // namespace

std::string RunningProgramPath() {
  const std::unique_ptr<char, decltype(&std::free)> path(NodeScriptPath(), &std::free);
  return path ? std::string(path.get()) : std::string();
}

#else

std::string RunningProgramPath() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

#endif

}  // namespace vdx::platform
