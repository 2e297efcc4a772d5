#pragma once

#include <string>

namespace vdx::platform {

// The running program's file, absolute; empty when it cannot be told. Under node that is
// the program's script, not node itself.
std::string RunningProgramPath();

}  // namespace vdx::platform
