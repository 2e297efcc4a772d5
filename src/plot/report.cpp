/*
 * Runs one analysis of a curve and turns its results into German text lines for the result list or
 * the printer. AnalysisRefused checks a request first; an accepted one goes through RunAnalysis
 * and ResultLines, or through SymmetryAndIntegralLines, which computes and words its answers
 * together. ResultListLines and PrinterSection both build on AnalysisLines, the one dropping
 * repeated lines, the other adding a title and a rule. The global MathError is both the overflow
 * signal inside Hundredths and the outcome for callers, so AnalysisLines sets it last.
 */
#include "plot/report.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>

#include "formula/maths.h"
#include "formula/state.h"
#include "plot/analysis.h"

namespace vdx::plot {

using formula::MathError;

namespace {

constexpr int kWidth = 12;
constexpr int kDecimals = 6;
constexpr std::size_t kRuleLength = 79;
const Real6 kHundred = 100.0;

const char* Title(AnalysisKind kind) {
  switch (kind) {
    case AnalysisKind::kZeros:
      return "Nullstellen";
    case AnalysisKind::kValueTable:
      return "Wertetabelle";
    case AnalysisKind::kExtrema:
      return "Extremwerte";
    case AnalysisKind::kInflections:
      return "Wendepunkte";
    case AnalysisKind::kMonotony:
      return "Monotonie";
    case AnalysisKind::kSymmetryAndIntegrals:
      return "Symetrie und Integrale";
  }
  return "";
}

// Hundredths of v, rounded; nullopt when they leave the 32-bit range.
std::optional<std::int64_t> Hundredths(Real6 v) {
  // SafeRound reports overflow only through the flag, so an older error must not be mistaken for
  // one. The caller's flag is lost here; AnalysisRefused saves it around its calls. Example: 1.25
  // gives 125.
  MathError = false;
  const std::int32_t rounded = formula::SafeRound(v * kHundred);
  if (MathError) return std::nullopt;
  return rounded;
}

// r as FixedText writes it, appended to out.
// The digits go in first; the sign and the blanks before them once their number is known.
void AppendFixed(std::string& out, Real6 r, int width, int decimals) {
  const std::size_t at = out.size();
  formula::AppendFixedDigits(out, std::fabs(r.Value()), decimals);
  const bool negative = r.Value() < 0;  // also where it rounds to zero: -0.000000
  const std::size_t size = out.size() - at + (negative ? 1 : 0);
  // With width 12 and 6 decimals, -1.5 has the digits 1.500000, so size is 9 and blanks is 3. Four
  // blanks go in at the start and the last of them becomes the minus sign. A number wider than the
  // field is not cut; it just gets no blanks.
  const std::size_t blanks = size < static_cast<std::size_t>(width) ? width - size : 0;
  if (blanks + (negative ? 1 : 0) == 0) return;
  out.insert(at, blanks + (negative ? 1 : 0), ' ');
  if (negative) out[at + blanks] = '-';
}

Text255 Number(Real6 v) {
  return FixedText(v, kWidth, kDecimals);
}

const char* Direction(bool rising) {
  return rising ? "steigend" : "fallend";
}

// The pieces of a line, numbers as Number writes them, joined in one text: the report
// writes thousands of lines.
// Invariant: line_ holds the pieces written so far, in order.
class LineWriter {
 public:
  // The longest line shape takes 33 characters while its numbers fit their fields, so writing it
  // needs no reallocation.
  LineWriter() { line_.reserve(48); }
  LineWriter& operator<<(std::string_view text) {
    line_ += text;
    return *this;
  }
  LineWriter& operator<<(Real6 number) {
    AppendFixed(line_, number, kWidth, kDecimals);
    return *this;
  }
  // Moves the text out and leaves the writer spent, hence callable only on an rvalue: ResultLine
  // has to write std::move(line).
  Text255 Text() && { return std::move(line_); }

 private:
  std::string line_;
};

Text255 ResultLine(AnalysisKind kind, const AnalysisResult& r) {
  // Each number is written only where the line shows it.
  LineWriter line;
  switch (kind) {
    case AnalysisKind::kZeros:
      line << "( " << r.ValueA << " / 0 )";
      break;
    case AnalysisKind::kValueTable:
      // The value table prints ValueB first, whereas extrema and inflections print ValueA first.
      line << "( " << r.ValueB << " / " << r.ValueA << " )";
      break;
    case AnalysisKind::kExtrema:
      line << (r.ResultKind == 1 ? "Max (" : "Min (") << r.ValueA << " /" << r.ValueB << " )";
      break;
    case AnalysisKind::kInflections:
      line << "( " << r.ValueA << " / " << r.ValueB << " )";
      break;
    case AnalysisKind::kMonotony:
      // ValueA is where the piece ends, and any ResultKind but 0 means rising.
      line << "bis " << r.ValueA << " monoton " << Direction(r.ResultKind != 0);
      break;
    case AnalysisKind::kSymmetryAndIntegrals:
      break;
  }
  return std::move(line).Text();
}

AnalysisList RunAnalysis(const CurveSet& curves, const AnalysisRequest& q) {
  switch (q.Kind) {
    case AnalysisKind::kZeros:
      return FindZeros(curves, q.From, q.To, q.Step, q.FunctionText, q.Selection);
    case AnalysisKind::kValueTable:
      // The table takes no end: it computes a fixed number of rows, and ResultLines later leaves
      // out those past q.To.
      return ValueTable(curves, q.From, q.Step, kValueTableRows, q.FunctionText, q.Selection);
    case AnalysisKind::kExtrema:
      return FindExtrema(curves, q.From, q.To, q.Step, q.FunctionText, q.Selection);
    case AnalysisKind::kInflections:
      return FindInflections(curves, q.From, q.To, q.Step, q.FunctionText);
    case AnalysisKind::kMonotony:
      return FindMonotony(curves, q.From, q.To, q.Step, q.FunctionText, q.Selection);
    case AnalysisKind::kSymmetryAndIntegrals:
      break;
  }
  return {};
}

std::vector<Text255> SymmetryAndIntegralLines(const CurveSet& curves, const AnalysisRequest& q) {
  // The sample count depends on q.To alone; q.From matters only to the integrals below.
  const SymmetryAnswers s =
      TestSymmetry(curves, SymmetrySampleCount(q.To), q.Step, q.FunctionText, q.Selection);
  const IntegralValues v = Integrals(curves, q.From, q.To, q.Step, q.FunctionText, q.Selection);
  const std::string is = "Die Funktion ist ";
  const std::string point = s.Point ? "" : "nicht ";
  const std::string axis = s.Axis ? "" : "nicht ";
  // The byte \x84 is the a-umlaut of code page 437. The literals are split after it because a hex
  // escape swallows every hex digit that follows, such as the c of "chen".
  return {
      is + point + "punktsymetrisch zum Koordinatenursprung.",
      is + axis + "achsensymetrisch zur Y-Achse.",
      "",
      "Integrale",
      "-----------",
      "",
      "Fl\x84"
      "chenintegral  :" +
          Number(v.Area).str(),
      "Rotationsvolumen :" + Number(v.Volume).str(),
      "Mantelfl\x84"
      "che     :" +
          Number(v.Surface).str(),
      "Bogenl\x84"
      "nge       :" +
          Number(v.ArcLength).str(),
  };
}

// One line per result while the counter, which starts at from and advances by the step,
// both rounded to hundredths, stays within the interval.
std::vector<Text255> ResultLines(const AnalysisRequest& q, const AnalysisList& results,
                                 std::int64_t counter, std::int64_t step) {
  // The extra place is for the closing monotony line.
  std::vector<Text255> lines;
  lines.reserve(results.size() + 1);
  for (std::size_t i = 0; i < results.size(); ++i) {
    // Counting in whole hundredths keeps rounding errors from piling up and losing the last row.
    // From 0 to 1 by 0.25 the counter runs 0, 25, 50, 75, 100, which lists five rows; 125 is past
    // the end.
    if (Real6(static_cast<double>(counter)) / kHundred <= q.To)
      lines.push_back(ResultLine(q.Kind, results[i]));
    // Behind the last piece the direction is the opposite of that piece's. This line does not
    // depend on the counter, but without results there is none.
    if (i + 1 == results.size() && q.Kind == AnalysisKind::kMonotony)
      lines.push_back("ab  " + Number(results[i].ValueA).str() + " " +
                      Direction(results[i].ResultKind == 0));
    counter += step;
  }
  return lines;
}

}  // namespace

bool ReadsAFailedFormula(const CurveSet& curves, const AnalysisRequest& q) {
  const auto failed = [&](int selector) {
    // A curve that is not found yields a null formula and counts as not failed.
    const Formula* f = curves.FormulaAt(curves.FindFunction(q.FunctionText, selector));
    return f && f->CompileError;
  };
  // Selecting f or f' also involves the next derivative, selector + 1; f'' has no further one to
  // check.
  const bool with_derivative = q.Selection == kSelectF || q.Selection == kSelectF1;
  switch (q.Kind) {
    case AnalysisKind::kZeros:
    case AnalysisKind::kValueTable:
      return failed(q.Selection);
    case AnalysisKind::kInflections:
      return failed(kSelectF2);
    case AnalysisKind::kExtrema:
    case AnalysisKind::kMonotony:
      return with_derivative && (failed(q.Selection) || failed(q.Selection + 1));
    case AnalysisKind::kSymmetryAndIntegrals:
      return failed(q.Selection) || (with_derivative && failed(q.Selection + 1));
  }
  return false;
}

std::int16_t SymmetrySampleCount(Real6 to) {
  const double n = std::round(std::fabs(to.Value()));
  // The limit is applied before the cast, since converting a double beyond the 16-bit range is
  // undefined. An end of -7.5 gives 8, one of 40000 gives 32767.
  return static_cast<std::int16_t>(std::min<double>(n, std::numeric_limits<std::int16_t>::max()));
}

Text255 FixedText(Real6 r, int width, int decimals) {
  std::string text;
  AppendFixed(text, r, width, decimals);
  return text;
}

bool AnalysisRefused(const AnalysisRequest& q) {
  // Hundredths clears and sets the flag, so it is put back before any return.
  const bool earlier = MathError;
  const bool outOfRange = !Hundredths(q.From) || !Hundredths(q.To) || !Hundredths(q.Step);
  MathError = earlier;
  if (outOfRange) return true;
  if (q.Kind == AnalysisKind::kSymmetryAndIntegrals) return false;
  // The table's rows run from von upwards by the step and are listed while they reach
  // no further than bis: a step that is not positive would list values beyond the ends.
  if (q.Kind == AnalysisKind::kValueTable) return !(q.Step > Real6());
  return !ScanFits(q.From, q.To, q.Step);
}

std::vector<Text255> AnalysisLines(const CurveSet& curves, const AnalysisRequest& q) {
  if (AnalysisRefused(q)) {
    MathError = true;
    return {};
  }
  // Dereferencing Hundredths relies on the refusal check above, which has established that both
  // values fit.
  std::vector<Text255> lines =
      q.Kind == AnalysisKind::kSymmetryAndIntegrals
          ? SymmetryAndIntegralLines(curves, q)
          : ResultLines(q, RunAnalysis(curves, q), *Hundredths(q.From), *Hundredths(q.Step));
  // Has to stay last: the analysis and Hundredths both touch the flag, and this assignment
  // replaces whatever they left.
  MathError = ReadsAFailedFormula(curves, q);
  return lines;
}

std::vector<Text255> ResultListLines(const CurveSet& curves, const AnalysisRequest& q) {
  if (q.Kind == AnalysisKind::kSymmetryAndIntegrals) return {};
  std::vector<Text255> entries;
  // Lines are compared as printed, so zeros at 1.0000001 and 1.0000002 make one entry. The first
  // occurrence keeps its place.
  std::unordered_set<std::string> held;
  for (const Text255& line : AnalysisLines(curves, q))
    if (held.insert(line.str()).second) entries.push_back(line);
  return entries;
}

std::vector<Text255> PrinterSection(const CurveSet& curves, const AnalysisRequest& q,
                                    const Text255& heading) {
  // Checked here as well because an empty body alone could also mean an analysis without results,
  // which still gets its title and rule.
  if (AnalysisRefused(q)) {
    MathError = true;
    return {};
  }
  const std::vector<Text255> body = AnalysisLines(curves, q);
  std::vector<Text255> lines = {Text255(Title(q.Kind)) + " der Funktion y=" + heading.view(),
                                std::string(kRuleLength, '-'), ""};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("");
  return lines;
}

std::string PrinterText(const std::vector<Text255>& lines) {
  std::string text;
  for (const Text255& line : lines) text += line.str() + "\r\n";
  return text;
}

}  // namespace vdx::plot
