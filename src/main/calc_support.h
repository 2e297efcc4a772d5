#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "formula/real6.h"
#include "formula/text.h"

// Pieces the batch tool's commands share.
namespace vdx::calc::detail {

inline constexpr std::string_view kInputError = "ACHTUNG! Fehler bei der Eingabe!";

// The arguments of one command: positional ones in order, and the values of the options
// it knows. Only a known option name is an option, so a text may begin with "-".
struct Arguments {
  std::vector<std::string> positional;
  std::multimap<std::string, std::string> options;

  std::optional<std::string> Option(const std::string& name) const;
};

std::optional<Arguments> Parse(const std::vector<std::string>& args, std::size_t first,
                               const std::vector<std::string>& known);

struct Io {
  std::ostream& out;
  std::ostream& err;

  void Line(const formula::Text255& t) const;
  int Rejected() const;
  int Usage() const;
};

// A text from the command line as the program's code page 437 bytes.
std::string FromUser(const std::string& utf8);

// A numeric field: its text compiled as a formula and evaluated at x = 1.
std::optional<formula::Real6> ReadValue(const std::string& text);

// The analyse command.
int Analyse(const Arguments& a, const Io& io);

}  // namespace vdx::calc::detail
