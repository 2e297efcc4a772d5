#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formula/state.h"
#include "main/calc_commands.h"
#include "main/calc_support.h"
#include "output/report_header.h"
#include "platform/codepage.h"
#include "plot/analysis.h"
#include "plot/curve_set.h"
#include "plot/input_conversion.h"
#include "plot/report.h"

namespace vdx::calc::detail {

namespace f = vdx::formula;
namespace p = vdx::plot;

namespace {

template <typename T>
std::optional<T> Choice(const Arguments& a, const std::string& option,
                        const std::map<std::string, T>& choices, std::optional<T> otherwise) {
  const auto text = a.Option(option);
  if (!text) return otherwise;
  const auto it = choices.find(*text);
  if (it == choices.end()) return std::nullopt;
  return it->second;
}

const std::map<std::string, p::AnalysisKind> kWhat = {
    {"zeros", p::AnalysisKind::kZeros},       {"table", p::AnalysisKind::kValueTable},
    {"extrema", p::AnalysisKind::kExtrema},   {"inflections", p::AnalysisKind::kInflections},
    {"monotony", p::AnalysisKind::kMonotony}, {"integrals", p::AnalysisKind::kSymmetryAndIntegrals},
};
const std::map<std::string, int> kOf = {{"f", 1}, {"f1", 2}, {"f2", 3}};

// An option's text, or the start value of the analysis page's field.
std::string FieldText(const Arguments& a, const std::string& option, const char* otherwise) {
  return FromUser(a.Option(option).value_or(otherwise));
}

// The definitions and family constants set, the range fields and the function read as the
// analysis page reads them, the function compiled; nullopt when the engine rejects any.
std::optional<p::AnalysisRequest> ReadRequest(const Arguments& a, int of, p::CurveSet& curves) {
  if (!ReadConstantsAndDefinitions(a)) return std::nullopt;
  f::MathError = false;
  auto request =
      plot::ReadAnalysisSettings(FieldText(a, "from", "-10"), FieldText(a, "to", "10"),
                                 FieldText(a, "step", "0.1"), FromUser(a.positional[0]), of);
  if (f::MathError || !curves.AddFunction(request.FunctionText)) return std::nullopt;
  return request;
}

// The report's sections in the order of the "Drucken.." group.
constexpr std::pair<const char*, p::AnalysisKind> kSections[] = {
    {"zeros", p::AnalysisKind::kZeros},       {"table", p::AnalysisKind::kValueTable},
    {"extrema", p::AnalysisKind::kExtrema},   {"inflections", p::AnalysisKind::kInflections},
    {"monotony", p::AnalysisKind::kMonotony}, {"integrals", p::AnalysisKind::kSymmetryAndIntegrals},
};

// The chosen sections of "--sections a,b,..." in report order; all of them by default.
std::optional<std::vector<p::AnalysisKind>> Sections(const Arguments& a) {
  const auto text = a.Option("sections");
  std::vector<std::string> names = text ? SplitAtCommas(*text) : std::vector<std::string>{};
  std::vector<p::AnalysisKind> chosen;
  for (const auto& [name, kind] : kSections) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (!text || it != names.end()) chosen.push_back(kind);
    if (it != names.end()) names.erase(it);
  }
  if (!names.empty()) return std::nullopt;  // a name that is no section
  return chosen;
}

}  // namespace

std::optional<Discussion> Discuss(const Arguments& a, bool withTable, int& code) {
  code = kUsage;
  const auto of = Choice<int>(a, "of", kOf, 1);
  auto sections = Sections(a);
  if (a.positional.size() != 1 || !of || !sections) return std::nullopt;
  if (!withTable && !a.Option("sections")) std::erase(*sections, p::AnalysisKind::kValueTable);
  code = kRejected;
  p::CurveSet curves;
  auto request = ReadRequest(a, *of, curves);
  if (!request) return std::nullopt;
  const f::Text255& function = request->FunctionText;
  const output::CurveTexts texts = {curves.CurveText(function, p::kSelectF),
                                    curves.CurveText(function, p::kSelectF1),
                                    curves.CurveText(function, p::kSelectF2)};
  Discussion discussion;
  discussion.header = output::ReportHeaderLines(texts, *of, request->From, request->To);
  const f::Text255& heading = texts[static_cast<std::size_t>(*of - 1)];
  for (const p::AnalysisKind kind : *sections) {
    request->Kind = kind;
    discussion.sections.push_back(p::PrinterSection(curves, *request, heading));
    if (discussion.sections.back().empty()) return std::nullopt;
    discussion.failed = discussion.failed || f::MathError;
  }
  return discussion;
}

// The text the printer receives for the printed report: the header, then one section for
// each chosen analysis; with --pdf the page the printer prints from it instead.
int Report(const Arguments& a, const Io& io) {
  int code = kOk;
  const auto discussion = Discuss(a, true, code);
  if (!discussion) return code == kUsage ? io.Usage() : io.Rejected();
  std::string printed = p::PrinterText(discussion->header);
  for (const auto& section : discussion->sections) printed += p::PrinterText(section);
  if (const auto pdf = a.Option("pdf")) {
    bool unread = false;
    if (!WritePrintedPdf(printed, platform::PrinterLanguage::kPcl, *pdf, unread))
      return io.FileError("Datei nicht schreibbar: ", *pdf);
  } else {
    io.out << platform::Cp437ToUtf8(printed);
  }
  return discussion->failed ? io.Rejected() : kOk;
}

// The lines the analysis page writes into its result list; for symmetry and integrals,
// which the page shows in fields, the lines of the printed report.
int Analyse(const Arguments& a, const Io& io) {
  const auto what = Choice<p::AnalysisKind>(a, "what", kWhat, std::nullopt);
  const auto of = Choice<int>(a, "of", kOf, 1);
  if (a.positional.size() != 1 || !what || !of) return io.Usage();
  p::CurveSet curves;
  auto read = ReadRequest(a, *of, curves);
  if (!read) return io.Rejected();
  read->Kind = *what;
  const p::AnalysisRequest& request = *read;
  const auto lines = *what == p::AnalysisKind::kSymmetryAndIntegrals
                         ? p::AnalysisLines(curves, request)
                         : p::ResultListLines(curves, request);
  // Refused (no lines), or the lines lack what a derivative that did not compile gives.
  const bool failed = f::MathError;
  for (const f::Text255& line : lines) io.Line(line);
  return failed ? io.Rejected() : kOk;
}

}  // namespace vdx::calc::detail
