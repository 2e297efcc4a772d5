#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formula/real6.h"
#include "formula/text.h"
#include "plot/curve_set.h"

namespace vdx::plot {

// The analyses of the curve discussion, numbered as the commands of the analysis page.
enum class AnalysisKind : std::uint16_t {
  kZeros = 154,
  kValueTable = 155,
  kExtrema = 156,
  kInflections = 157,
  kMonotony = 158,
  kSymmetryAndIntegrals = 159,
};

struct AnalysisRequest {
  formula::Real6 From;
  formula::Real6 To;
  formula::Real6 Step;
  Text255 FunctionText;
  int Selection = 1;  // 1 f, 2 f', 3 f''
  AnalysisKind Kind = AnalysisKind::kZeros;
};

// Rows the value table computes; the report shows those up to the end of the interval.
inline constexpr std::int16_t kValueTableRows = 200;

// How many points the symmetry test compares for an interval that ends at to: Round(|to|),
// halves away from zero; the count is a 16-bit number, so a wider interval is tested up
// to its limit.
std::int16_t SymmetrySampleCount(formula::Real6 to);

// The number r right-aligned in a field of width characters with the given decimals.
Text255 FixedText(formula::Real6 r, int width, int decimals);

// Whether the analysis refuses the request before it runs: an interval or step whose
// hundredfold leaves the 32-bit range, a scan that is not taken (ScanFits), a value table
// whose step is not positive. MathError is left as it was.
bool AnalysisRefused(const AnalysisRequest& request);

// Whether the analysis reads a formula that did not compile (a derivative longer than 255
// characters): that is reported, where the analysis's other errors are cleared.
bool ReadsAFailedFormula(const CurveSet& curves, const AnalysisRequest& request);

// The lines an analysis writes, in order: for symmetry and integrals the two symmetry
// sentences and the integral block, else one line per result up to the end of the
// interval (and the closing monotony line). Errors of the analysis are cleared, except
// that a formula it reads did not compile: then the lines come with MathError set. A
// refused request (AnalysisRefused) gives no lines and sets MathError.
std::vector<Text255> AnalysisLines(const CurveSet& curves, const AnalysisRequest& request);

// What the result list of the analysis page receives: the result lines, without a text
// it holds already; symmetry and integrals go to the page's own fields instead.
std::vector<Text255> ResultListLines(const CurveSet& curves, const AnalysisRequest& request);

// A section of the printed report: title line with heading (the text of the discussed
// curve), a rule, the analysis lines, an empty line. Empty when the request is refused;
// MathError as AnalysisLines leaves it.
std::vector<Text255> PrinterSection(const CurveSet& curves, const AnalysisRequest& request,
                                    const Text255& heading);

// The bytes the printer receives for lines: code page 437, each line ended by CR LF.
std::string PrinterText(const std::vector<Text255>& lines);

}  // namespace vdx::plot
