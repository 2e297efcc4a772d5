#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vdx::calc {

// Exit codes of the batch tool.
inline constexpr int kOk = 0;
inline constexpr int kRejected = 1;
inline constexpr int kUsage = 2;

// Runs one batch command (arguments after the program name, UTF-8); results and the help
// asked for with --help or -h go to out, the error text and the usage after a wrong
// command line to err. Returns the exit code.
int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vdx::calc
