#include "main/calc_commands.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "formula/formula.h"
#include "formula/state.h"
#include "output/own_files.h"
#include "platform/codepage.h"

namespace vdx::calc {
namespace {

namespace f = vdx::formula;

constexpr std::string_view kInputError = "ACHTUNG! Fehler bei der Eingabe!";
constexpr std::string_view kUnreadable = "Datei nicht lesbar oder keine Funktionsdatei: ";
constexpr std::string_view kUnwritable = "Datei nicht schreibbar: ";
constexpr std::string_view kUsageText =
    "usage: vorlandix-calc normalize TEXT\n"
    "       vorlandix-calc derive TEXT\n"
    "       vorlandix-calc eval TEXT X [--k V] [--l V] [--m V] [--define NAME=TEXT]...\n"
    "every command also takes --load-functions FILE and --save-functions FILE\n";

// The arguments of one command: positional ones in order, and the values of the options
// it knows. Only a known option name is an option, so a text may begin with "-".
struct Arguments {
  std::vector<std::string> positional;
  std::multimap<std::string, std::string> options;

  std::optional<std::string> Option(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
  }
};

std::optional<Arguments> Parse(const std::vector<std::string>& args, std::size_t first,
                               const std::vector<std::string>& known) {
  Arguments parsed;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool is_option = a.size() > 2 && a.starts_with("--") &&
                           std::find(known.begin(), known.end(), a.substr(2)) != known.end();
    if (!is_option) {
      parsed.positional.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) return std::nullopt;
    parsed.options.emplace(a.substr(2), args[++i]);
  }
  return parsed;
}

struct Io {
  std::ostream& out;
  std::ostream& err;

  void Line(const f::Text255& t) const { out << platform::Cp437ToUtf8(t.view()) << '\n'; }
  int Rejected() const {
    err << kInputError << '\n';
    return kRejected;
  }
  int FileError(std::string_view what, const std::string& path) const {
    err << what << path << '\n';
    return kRejected;
  }
  int Usage() const {
    err << kUsageText;
    return kUsage;
  }
};

std::string FromUser(const std::string& utf8) {
  return platform::Utf8ToCp437(utf8);
}

// A numeric field: its text compiled as a formula and evaluated at x = 1.
std::optional<f::Real6> ReadValue(const std::string& text) {
  f::MathError = false;
  const auto formula = f::CompileFormula(FromUser(text));
  if (f::MathError) return std::nullopt;
  const f::Real6 v = formula->Evaluate(1.0);
  if (f::MathError) return std::nullopt;
  return v;
}

// The function as the plot view compiles it: normalised, enclosing parentheses removed.
std::unique_ptr<f::Formula> CompileFunction(const std::string& text) {
  f::MathError = false;
  const f::Text255 normalized = f::Normalize(FromUser(text));
  auto formula = std::make_unique<f::Formula>();
  formula->CompileText(f::StripEnclosingParens(normalized.view()).view());
  return formula;
}

int Normalize(const Arguments& a, const Io& io) {
  if (a.positional.size() != 1) return io.Usage();
  f::MathError = false;
  const f::Text255 t = f::Normalize(FromUser(a.positional[0]));
  if (f::MathError) return io.Rejected();
  io.Line(t);
  return kOk;
}

int Derive(const Arguments& a, const Io& io) {
  if (a.positional.size() != 1) return io.Usage();
  const auto formula = CompileFunction(a.positional[0]);
  if (f::MathError) return io.Rejected();
  const f::Text255 first = formula->Derive();
  io.Line(first);
  f::Formula derivative;
  derivative.CompileText(f::StripEnclosingParens(first.view()).view());
  if (f::MathError) return io.Rejected();
  io.Line(derivative.Derive());
  return kOk;
}

bool SetFamilyConstant(const Arguments& a, const std::string& name, f::Real6& target) {
  const auto text = a.Option(name);
  if (!text) return true;
  const auto v = ReadValue(*text);
  if (v) target = *v;
  return v.has_value();
}

bool DefineAll(const Arguments& a) {
  const auto [begin, end] = a.options.equal_range("define");
  for (auto it = begin; it != end; ++it) {
    const std::string& d = it->second;
    const std::size_t eq = d.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == d.size()) return false;
    f::MathError = false;
    f::DefineFunction(FromUser(d.substr(0, eq)), FromUser(d.substr(eq + 1)));
    if (f::MathError) return false;
  }
  return true;
}

int Eval(const Arguments& a, const Io& io) {
  if (a.positional.size() != 2) return io.Usage();
  if (!DefineAll(a) || !SetFamilyConstant(a, "k", f::FamilyK) ||
      !SetFamilyConstant(a, "l", f::FamilyL) || !SetFamilyConstant(a, "m", f::FamilyM))
    return io.Rejected();
  const auto x = ReadValue(a.positional[1]);
  if (!x) return io.Rejected();
  f::MathError = false;
  const auto formula = f::CompileFormula(FromUser(a.positional[0]));
  if (f::MathError) return io.Rejected();
  const f::Real6 v = formula->Evaluate(*x);
  if (f::MathError) return io.Rejected();
  io.Line(f::NumToText(v));
  return kOk;
}

struct Command {
  std::vector<std::string> options;
  std::function<int(const Arguments&, const Io&)> run;
};

const std::map<std::string, Command, std::less<>>& Commands() {
  static const std::map<std::string, Command, std::less<>> commands = {
      {"normalize", {{}, Normalize}},
      {"derive", {{}, Derive}},
      {"eval", {{"k", "l", "m", "define"}, Eval}},
  };
  return commands;
}

}  // namespace

int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Io io{out, err};
  if (args.empty()) return io.Usage();
  const auto command = Commands().find(args[0]);
  if (command == Commands().end()) return io.Usage();
  std::vector<std::string> known = command->second.options;
  known.insert(known.end(), {"load-functions", "save-functions"});
  const auto parsed = Parse(args, 1, known);
  if (!parsed) return io.Usage();
  f::ResetFormulaState();
  const auto load = parsed->Option("load-functions");
  if (load && !output::ReadFunctionFile(*load)) return io.FileError(kUnreadable, *load);
  const int code = command->second.run(*parsed, io);
  const auto save = parsed->Option("save-functions");
  if (code == kOk && save && !output::WriteFunctionFile(*save))
    return io.FileError(kUnwritable, *save);
  return code;
}

}  // namespace vdx::calc
