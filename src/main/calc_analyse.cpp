#include <map>
#include <optional>
#include <string>

#include "formula/state.h"
#include "main/calc_commands.h"
#include "main/calc_support.h"
#include "plot/curve_set.h"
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

// The analysis page's range fields and their start values.
std::optional<f::Real6> RangeValue(const Arguments& a, const std::string& option,
                                   double otherwise) {
  const auto text = a.Option(option);
  return text ? ReadValue(*text) : f::Real6(otherwise);
}

}  // namespace

// The lines the analysis page writes into its result list; for symmetry and integrals,
// which the page shows in fields, the lines of the printed report.
int Analyse(const Arguments& a, const Io& io) {
  const auto what = Choice<p::AnalysisKind>(a, "what", kWhat, std::nullopt);
  const auto of = Choice<int>(a, "of", kOf, 1);
  if (a.positional.size() != 1 || !what || !of) return io.Usage();
  const auto from = RangeValue(a, "from", -10);
  const auto to = RangeValue(a, "to", 10);
  const auto step = RangeValue(a, "step", 0.1);
  if (!from || !to || !step) return io.Rejected();
  p::CurveSet curves;
  f::Text255 text = FromUser(a.positional[0]);
  f::MathError = false;
  if (!curves.AddFunction(text)) return io.Rejected();
  const p::AnalysisRequest request{*from, *to, *step, text, *of, *what};
  const auto lines = *what == p::AnalysisKind::kSymmetryAndIntegrals
                         ? p::AnalysisLines(curves, request)
                         : p::ResultListLines(curves, request);
  if (f::MathError) return io.Rejected();
  for (const f::Text255& line : lines) io.Line(line);
  return kOk;
}

}  // namespace vdx::calc::detail
