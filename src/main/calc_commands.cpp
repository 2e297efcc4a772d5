/*
 * Runs one batch command: the first argument picks a table entry, whose option and switch names
 * steer the parser and whose handler prints the result and returns the exit code. Formula and plot
 * state outlives a call, so both are reset before each handler runs; a function file is then
 * loaded if asked for, and one is saved only after success. The engine reports failure through the
 * global flag MathError, which the handlers here test after each engine step before they go on.
 */
#include "main/calc_commands.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "formula/formula.h"
#include "formula/state.h"
#include "main/calc_support.h"
#include "output/own_files.h"
#include "plot/plot_state.h"

namespace vdx::calc {
namespace {

namespace f = vdx::formula;

constexpr std::string_view kUnreadable = "Datei nicht lesbar oder keine Funktionsdatei: ";
constexpr std::string_view kUnwritable = "Datei nicht schreibbar: ";
using detail::Arguments;
using detail::FromUser;
using detail::Io;
using detail::ReadValue;

// The function as the plot view compiles it: normalised, enclosing parentheses removed.
std::unique_ptr<f::Formula> CompileFunction(const std::string& text) {
  // The flag is cleared here but not tested: the returned pointer is never null, so the caller
  // must check MathError before using the formula.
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

// The second derivative comes from compiling the text of the first one and deriving again. The
// first line is already printed by then, so exit code 1 can follow partial output.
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
  return f::MathError ? io.Rejected() : kOk;  // f'' cut at 255 characters
}

// Constants and definitions are set before X is read and TEXT compiled, so that both are worked
// out with them in place.
int Eval(const Arguments& a, const Io& io) {
  if (a.positional.size() != 2) return io.Usage();
  if (!detail::ReadConstantsAndDefinitions(a)) return io.Rejected();
  const auto x = ReadValue(a.positional[1]);
  if (!x) return io.Rejected();
  f::MathError = false;
  const auto formula = f::CompileFormula(FromUser(a.positional[0]));
  if (f::MathError) return io.Rejected();
  const f::Real6 v = formula->Evaluate(*x);
  // Tested a second time because a formula that compiled can still fail for this x.
  if (f::MathError) return io.Rejected();
  io.Line(f::NumToText(v));
  return kOk;
}

// Names stand without their leading dashes; an option takes the next argument as its value, a
// switch stands alone.
struct Command {
  std::vector<std::string> options;
  std::function<int(const Arguments&, const Io&)> run;
  std::vector<std::string> switches = {};
};

const std::map<std::string, Command, std::less<>>& Commands() {
  static const std::map<std::string, Command, std::less<>> commands = {
      {"normalize", {{}, Normalize}},
      {"derive", {{}, Derive}},
      {"eval", {{"k", "l", "m", "define"}, Eval}},
      {"analyse", {{"what", "of", "from", "to", "step", "k", "l", "m", "define"}, detail::Analyse}},
      {"report",
       {{"of", "from", "to", "step", "sections", "k", "l", "m", "define", "pdf"},
        detail::Report,
        {}}},
      {"plot",
       {{"kind", "point", "coords", "family", "colour", "png", "pcx", "print", "resolution",
         "stretch", "out", "pdf", "save-data", "load-data"},
        detail::Plot,
        {"grid", "labels"}}},
      {"print-pdf", {{"printer", "out"}, detail::PrintPdf}},
      {"worksheet",
       {{"of", "from", "to", "step", "sections", "k", "l", "m", "define", "kind", "point", "coords",
         "family", "colour", "out", "svg", "load-data"},
        detail::Worksheet,
        {"grid", "labels"}}},
  };
  return commands;
}

}  // namespace

int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Io io{out, err};
  if (args.empty()) return io.Usage();
  if (args[0] == "--help" || args[0] == "-h") return io.Help();
  const auto command = Commands().find(args[0]);
  if (command == Commands().end()) return io.Usage();
  // A copy, since the table is shared and constant; the two file options are added here for every
  // command.
  std::vector<std::string> known = command->second.options;
  known.insert(known.end(), {"load-functions", "save-functions"});
  const auto parsed = detail::Parse(args, 1, known, command->second.switches);
  if (!parsed) return io.Usage();
  if (!detail::FormulaTextsFit(*parsed)) return io.FormulaTooLong();
  // The resets come before the load, so that the file is read into a fresh state.
  f::ResetFormulaState();
  plot::ResetPlotState();
  const auto load = parsed->Option("load-functions");
  if (load && !output::ReadFunctionFile(*load)) return io.FileError(kUnreadable, *load);
  const int code = command->second.run(*parsed, io);
  const auto save = parsed->Option("save-functions");
  // A rejected command leaves the save file untouched, and a failed write turns success into exit
  // code 1.
  if (code == kOk && save && !output::WriteFunctionFile(*save))
    return io.FileError(kUnwritable, *save);
  return code;
}

}  // namespace vdx::calc
