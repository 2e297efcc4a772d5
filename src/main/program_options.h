#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace vdx::program {

// The window program's command line. Invariant: script is set exactly when headless is.
struct ProgramOptions {
  int scale = 0;  // 0: the largest that fits the desktop
  bool fullscreen = false;
  bool intro = true;
  bool headless = false;
  std::string script;
  std::optional<platform::SpoolTarget> lpt1, lpt2;
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  ProgramOptions options;
  std::string error;  // empty when the command line was understood
};

ParsedOptions ParseProgramOptions(const std::vector<std::string>& args);
// A printer target: "|command args" runs the command without a shell, anything else is a
// file the jobs are appended to.
platform::SpoolTarget ParseSpoolTarget(const std::string& text);

extern const char* const kUsage;

}  // namespace vdx::program
