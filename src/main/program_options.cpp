/*
 * Turns the command line into ProgramOptions or an error text. ParseProgramOptions walks the words
 * once, filling the options and handing printer targets to ParseSpoolTarget, and then checks what
 * can only be judged when every word is known. The first error ends the parsing.
 */
#include "main/program_options.h"

#include <charconv>
#include <sstream>

namespace vdx::program {

const char* const kUsage =
    "usage: vorlandix [--scale N] [--fullscreen] [--no-intro] [--lpt1 TARGET] [--lpt2 TARGET]\n"
    "                 [--headless --script FILE]\n"
    "       vorlandix --help | --version\n"
    "\n"
    "  --scale N        window scale 1..16 (default: the largest that fits the desktop)\n"
    "  --fullscreen     start in full screen (F11 toggles)\n"
    "  --no-intro       start at the input page\n"
    "  --lpt1 TARGET    where printer port LPT1 goes: pdf:NAME prints each job into\n"
    "  --lpt2 TARGET    NAME-001.pdf, NAME-002.pdf ... (default pdf:LPT1, pdf:LPT2),\n"
    "                   \"pdf|command args\" pipes each job's PDF into a command run\n"
    "                   without a shell (e.g. \"pdf|lp\"); a plain file (LPT1.PRN) or\n"
    "                   \"|command args\" (e.g. \"|lp -o raw\") gets the printer's raw bytes\n"
    "  --headless       no window: input comes from the script, time is virtual\n"
    "  --script FILE    the script for --headless (key, text, click, wait, shot, quit ...)\n";

namespace {

// The usage text and the error for --scale spell this limit out, so a change has to reach all
// three.
constexpr int kMaxScale = 16;

// The number must fill the whole text: "4" gives 4, while "4x", an empty text and "17" give
// nullopt.
std::optional<int> Scale(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxScale)
    return std::nullopt;
  return value;
}

}  // namespace

// "pdf:LPT1" gives the PDF file LPT1, "pdf|lp" pipes PDF into lp, and "|lp -o raw" gives the
// command lp, -o, raw. A name such as "pdfs.prn" has neither ":" nor "|" after "pdf" and stays a
// plain file.
platform::SpoolTarget ParseSpoolTarget(const std::string& text) {
  platform::SpoolTarget target;
  std::string_view rest = text;
  constexpr std::string_view kPdf = "pdf";
  if (rest.starts_with(kPdf) && rest.size() > kPdf.size() &&
      (rest[kPdf.size()] == ':' || rest[kPdf.size()] == '|')) {
    target.pdf = true;
    // The colon is dropped but the bar stays, since the next test knows a command by it.
    rest.remove_prefix(kPdf.size() + (rest[kPdf.size()] == ':' ? 1 : 0));
  }
  if (rest.empty() || rest[0] != '|') {
    target.file = rest;
    return target;
  }
  // Words are split at white space alone; quotes have no meaning, so no argument can hold a blank.
  std::istringstream words{std::string(rest.substr(1))};
  for (std::string word; words >> word;) target.command.push_back(word);
  return target;
}

ParsedOptions ParseProgramOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  ProgramOptions& o = parsed.options;
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    // Steps i on to the value, so it may be called only once for an option and only after the
    // hasValue test below has passed.
    auto value = [&]() -> const std::string& { return args[++i]; };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--no-intro") {
      o.intro = false;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (!hasValue &&
               (arg == "--scale" || arg == "--script" || arg == "--lpt1" || arg == "--lpt2")) {
      return fail(arg + " needs a value");
    } else if (arg == "--scale") {
      const auto scale = Scale(value());
      if (!scale) return fail("--scale takes a whole number from 1 to 16");
      o.scale = *scale;
    } else if (arg == "--script") {
      o.script = value();
    } else if (arg == "--lpt1") {
      o.lpt1 = ParseSpoolTarget(value());
    } else if (arg == "--lpt2") {
      o.lpt2 = ParseSpoolTarget(value());
    } else {
      return fail("unknown option " + arg);
    }
  }
  // Help and version leave before the pairing checks, so "--help --headless" is accepted without a
  // script.
  if (o.help || o.version) return parsed;
  if (o.headless && o.script.empty()) return fail("--headless needs --script FILE");
  if (!o.headless && !o.script.empty()) return fail("--script needs --headless");
  for (const auto* target : {&o.lpt1, &o.lpt2}) {
    // Catches targets such as "pdf:" or "|", which parse to nothing to write to.
    if (*target && (*target)->file.empty() && (*target)->command.empty())
      return fail("a printer target needs a file or a command");
  }
  return parsed;
}

}  // namespace vdx::program
