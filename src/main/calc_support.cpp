/*
 * Turns the command line into Arguments and gives the command handlers their common helpers for
 * values, definitions and messages. Parse only sorts the arguments by name; FormulaTextsFit then
 * checks lengths, and ReadConstantsAndDefinitions later writes the options into the global formula
 * state. Text arrives as UTF-8 and is converted to code page 437 by FromUser before the engine
 * sees it, and Io::Line converts results back. The error methods of Io both write the message and
 * return the exit code, so a handler can report and leave in one statement.
 */
#include "main/calc_support.h"

#include <algorithm>

#include "formula/formula.h"
#include "formula/state.h"
#include "main/calc_commands.h"
#include "platform/codepage.h"
#include "plot/input_conversion.h"

namespace vdx::calc::detail {

namespace f = vdx::formula;

namespace {

// Nothing ties this text to the command table, so a command or option added there has to be added
// here by hand.
constexpr std::string_view kUsageText =
    "usage: vorlandix-calc normalize TEXT\n"
    "       vorlandix-calc derive TEXT\n"
    "       vorlandix-calc eval TEXT X [--k V] [--l V] [--m V] [--define NAME=TEXT]...\n"
    "       vorlandix-calc analyse TEXT --what zeros|table|extrema|inflections|monotony|"
    "integrals\n"
    "                      [--of f|f1|f2] [--from A] [--to B] [--step S]\n"
    "                      [--k V] [--l V] [--m V] [--define NAME=TEXT]...\n"
    "       vorlandix-calc report TEXT [--of f|f1|f2] [--from A] [--to B] [--step S]\n"
    "                      [--sections zeros,table,extrema,inflections,monotony,integrals]\n"
    "                      [--k V] [--l V] [--m V] [--define NAME=TEXT]... [--pdf FILE]\n"
    "       vorlandix-calc plot TEXT [--kind f|f1|f2|int-f|int-f1|int-f2] [--point X,Y]\n"
    "                      [--coords MINX,MINY,MAXX,MAXY] [--grid] [--labels]\n"
    "                      [--family k|l|m=FROM,TO,STEP]... [--colour N] [--png FILE]\n"
    "                      [--pcx FILE] [--print laser|24pin|9pin [--resolution R]\n"
    "                      [--stretch SX,SY] [--out FILE] [--pdf FILE]] [--save-data FILE]\n"
    "                      [--load-data FILE]\n"
    "       vorlandix-calc print-pdf SPOOL --printer laser|24pin|9pin --out FILE\n"
    "       vorlandix-calc worksheet [TEXT] [the options of report and plot] --out FILE\n"
    "                      [--kind KIND[,KIND...]]... [--colour N[,N...]]\n"
    "                      [--load-data FILE] [--svg FILE]\n"
    "       vorlandix-calc --help | -h\n"
    "every command also takes --load-functions FILE and --save-functions FILE\n";

// A missing option counts as success and leaves the target as it was; only a value that cannot be
// read gives false.
bool SetFamilyConstant(const Arguments& a, const std::string& name, f::Real6& target) {
  const auto text = a.Option(name);
  if (!text) return true;
  const auto v = ReadValue(*text);
  if (v) target = *v;
  return v.has_value();
}

// Stops at the first definition that fails, with the earlier ones already made.
bool DefineAll(const Arguments& a) {
  const auto [begin, end] = a.options.equal_range("define");
  for (auto it = begin; it != end; ++it) {
    const std::string& d = it->second;
    const std::size_t eq = d.find('=');
    // The split is at the first '=': "g=x+1" defines g as x+1, while "g", "=x" and "g=" are
    // refused.
    if (eq == std::string::npos || eq == 0 || eq + 1 == d.size()) return false;
    f::MathError = false;
    f::DefineFunction(FromUser(d.substr(0, eq)), FromUser(d.substr(eq + 1)));
    if (f::MathError) return false;
  }
  return true;
}

}  // namespace

// Yields a single value; code that accepts a repeated option, as DefineAll does, walks equal_range
// instead.
std::optional<std::string> Arguments::Option(const std::string& name) const {
  const auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

std::optional<Arguments> Parse(const std::vector<std::string>& args, std::size_t first,
                               const std::vector<std::string>& known,
                               const std::vector<std::string>& known_switches) {
  auto named = [](const std::string& a, const std::vector<std::string>& names) {
    // The size test keeps a bare "--" from counting as a name.
    return a.size() > 2 && a.starts_with("--") &&
           std::find(names.begin(), names.end(), a.substr(2)) != names.end();
  };
  Arguments parsed;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (named(a, known_switches)) {
      parsed.switches.insert(a.substr(2));
      continue;
    }
    if (!named(a, known)) {
      // Anything unknown lands here, so a formula such as "-x" needs no quoting rule. A misspelt
      // option does too, and shows up as one positional argument too many: "eval x 2 --foo" has
      // three and gets the usage text.
      parsed.positional.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) return std::nullopt;
    // The next argument is taken whatever it looks like, so "--from -5" works; the increment keeps
    // it from being read again as a positional.
    parsed.options.emplace(a.substr(2), args[++i]);
  }
  return parsed;
}

void Io::Line(const f::Text255& t) const {
  out << platform::Cp437ToUtf8(t.view()) << '\n';
}

int Io::Rejected() const {
  err << kInputError << '\n';
  return kRejected;
}

int Io::FormulaTooLong() const {
  err << kFormulaTooLong << '\n';
  return kRejected;
}

int Io::FileError(std::string_view what, const std::string& path) const {
  err << what << path << '\n';
  return kRejected;
}

int Io::Usage() const {
  err << kUsageText;
  return kUsage;
}

int Io::Help() const {
  out << kUsageText;
  return kOk;
}

// Empty parts are kept, so callers can count them: "1,,2" gives three parts, "1," gives two and an
// empty text gives one. The loop runs while start is at most the size, which is what yields the
// empty part after a final comma.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return parts;
}

// Lengths are taken after conversion, because a character such as "ä" is two bytes in UTF-8 but
// one in the code page. Of a definition only the text after '=' counts; without '=', npos + 1
// wraps to 0 and the whole text is measured, leaving the refusal to DefineAll.
bool FormulaTextsFit(const Arguments& a) {
  auto fits = [](const std::string& text) { return FromUser(text).size() <= kLongestFormula; };
  const auto [begin, end] = a.options.equal_range("define");
  return std::all_of(a.positional.begin(), a.positional.end(), fits) &&
         std::all_of(begin, end,
                     [&](const auto& d) { return fits(d.second.substr(d.second.find('=') + 1)); });
}

std::string FromUser(const std::string& utf8) {
  return platform::Utf8ToCp437(utf8);
}

// Clears the global flag first, so a caller must test the outcome of an earlier engine step before
// calling this. After a failure the flag stays set.
std::optional<f::Real6> ReadValue(const std::string& text) {
  f::MathError = false;
  const f::Real6 v = plot::EvaluateInput(FromUser(text), true);
  if (f::MathError) return std::nullopt;
  return v;
}

// The chain ends at the first failure, and whatever was set before it stays set.
bool ReadConstantsAndDefinitions(const Arguments& a) {
  return DefineAll(a) && SetFamilyConstant(a, "k", f::FamilyK) &&
         SetFamilyConstant(a, "l", f::FamilyL) && SetFamilyConstant(a, "m", f::FamilyM);
}

}  // namespace vdx::calc::detail
