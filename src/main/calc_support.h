#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formula/real6.h"
#include "formula/text.h"
#include "platform/printer.h"

// Pieces the batch tool's commands share.
namespace vdx::calc::detail {

inline constexpr std::string_view kInputError = "ACHTUNG! Fehler bei der Eingabe!";
// The engine keeps no more of a formula text; a longer one would be cut without a word.
inline constexpr std::size_t kLongestFormula = 255;
inline constexpr std::string_view kFormulaTooLong =
    "ACHTUNG! Funktionsterm länger als 255 Zeichen!";

// The arguments of one command: positional ones in order, the values of the options it
// knows and the switches (options without a value) given. Only a known name is an option
// or a switch, so a text may begin with "-".
struct Arguments {
  std::vector<std::string> positional;
  std::multimap<std::string, std::string> options;
  std::set<std::string> switches;

  std::optional<std::string> Option(const std::string& name) const;
  bool Switch(const std::string& name) const { return switches.contains(name); }
};

std::optional<Arguments> Parse(const std::vector<std::string>& args, std::size_t first,
                               const std::vector<std::string>& known,
                               const std::vector<std::string>& known_switches = {});

// Where a command writes: results and asked-for help to out (UTF-8), error texts and
// usage to err.
struct Io {
  std::ostream& out;
  std::ostream& err;

  void Line(const formula::Text255& t) const;
  int Rejected() const;
  int FormulaTooLong() const;
  // A file that could not be read or written; exits like a rejected input.
  int FileError(std::string_view what, const std::string& path) const;
  int Usage() const;
  // The usage asked for: on out, exit 0.
  int Help() const;
};

// The comma-separated parts of an option value, "a,b" as {"a", "b"}.
std::vector<std::string> SplitAtCommas(const std::string& text);

// False when a positional text or a --define text is longer than the engine keeps.
bool FormulaTextsFit(const Arguments& a);

// A text from the command line as the program's code page 437 bytes.
std::string FromUser(const std::string& utf8);

// A value read as the pages read an input field (plot::EvaluateInput); nullopt when
// the field would show the input error.
std::optional<formula::Real6> ReadValue(const std::string& text);

// --define NAME=TEXT (each defines a user function) and the family constants --k, --l
// and --m (values as ReadValue reads them); false when the engine rejects one.
bool ReadConstantsAndDefinitions(const Arguments& a);

// The printed curve discussion of the function the arguments give: the header lines and
// one section for each chosen analysis (all six by default, without the value table unless
// withTable); failed when a section read a derivative that did not compile. nullopt when
// refused, with the exit code in code.
struct Discussion {
  std::vector<formula::Text255> header;
  std::vector<std::vector<formula::Text255>> sections;
  bool failed = false;
};
std::optional<Discussion> Discuss(const Arguments& a, bool withTable, int& code);

// The analyse and report commands.
int Analyse(const Arguments& a, const Io& io);
int Report(const Arguments& a, const Io& io);
// The plot command.
int Plot(const Arguments& a, const Io& io);
// The worksheet command.
int Worksheet(const Arguments& a, const Io& io);
// The print-pdf command.
int PrintPdf(const Arguments& a, const Io& io);

// The printer languages by the names the batch tool's options give them.
const std::map<std::string, platform::PrinterLanguage>& PrinterLanguages();
// The job printed by the printer of the language into the PDF file, saved as ReplaceFile
// saves; false when it could not be written. Bytes the printer cannot read end the page;
// unread is then set.
bool WritePrintedPdf(std::string_view job, platform::PrinterLanguage language,
                     const std::string& file, bool& unread);

}  // namespace vdx::calc::detail
