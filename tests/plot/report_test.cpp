/*
 * Checks how curve analyses are turned into fixed-width German text lines, as a plain line list,
 * as the result list and as printer output. A formula text is added to the curve set, goes with
 * interval, step, selection and kind into a request, and the report functions return lines that
 * are compared with literal text. Errors travel beside the lines in the shared flag MathError, so
 * a test that checks the flag sets it to false before the call in question. The last tests count
 * how many flat forms get built, to show that they are reused until a formula changes.
 */
#include "plot/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/flat_formula.h"
#include "formula/state.h"
#include "plot_test_support.h"

namespace vdx::plot {
namespace {

using formula::FlatFormula;
using formula::MathError;
using testing::PlotTest;

class ReportTest : public PlotTest {
 protected:
  std::vector<Text255> Lines(const char* text, AnalysisKind kind, double from, double to,
                             double step, int selection = 1) {
    return AnalysisLines(curves, Request(text, kind, from, to, step, selection));
  }
  AnalysisRequest Request(const char* text, AnalysisKind kind, double from, double to, double step,
                          int selection = 1) {
    // The request is filled by position: kind comes last here although it is the second parameter
    // above. From, to and step are neighbouring doubles, so swapping two of them would still
    // compile.
    return {from, to, step, Add(text), selection, kind};
  }
};

// Pads on the left, so "2.000000" gets four blanks. The text may have at most 12 characters: for a
// longer one the unsigned subtraction wraps to a huge count and the string constructor throws.
std::string N(const char* number) {  // a number as r:12:6
  return std::string(12 - std::string(number).size(), ' ') + number;
}

TEST_F(ReportTest, LineFormats) {
  // Width is a minimum. Worked case for the 11 digits: 8250836.0139473 has seven before the point,
  // so four decimals remain, .0139, and two zeros fill up to six. The ties use 0.0078125 because
  // it is exactly 2^-7 in binary; rounding half to even would give 0.007812 instead.
  const struct {
    double value;
    int width, decimals;
    std::string text;
  } numbers[] = {
      {2, 12, 6, "    2.000000"},
      {0, 12, 6, "    0.000000"},
      {-1234567.25, 12, 6, "-1234567.250000"},  // longer: written in full
      {-4e-7, 12, 6, "   -0.000000"},           // rounds to zero, keeps its sign
      {-6e-7, 12, 6, "   -0.000001"},
      {0.1234567891234, 12, 6, "    0.123457"},
      // Digits only as far as a Real6 holds them: 11 significant, the rest "0".
      {8250836.0139473, 12, 6, "8250836.013900"},
      {-123456789.123456, 12, 6, "-123456789.120000"},
      {99999.999999996, 12, 6, "100000.000000"},
      {1e15, 8, 4, "1000000000000000.0000"},
      {-3.00004, 8, 4, " -3.0000"},
      // An exact tie rounds away from zero.
      {-0.0078125, 12, 6, "   -0.007813"},
      {0.0078125, 12, 6, "    0.007813"},
      {2.5, 4, 0, "   3"},
  };
  for (const auto& n : numbers)
    EXPECT_EQ(FixedText(n.value, n.width, n.decimals), n.text) << n.value;
  // The "/ 0" of a zero is literal text, not a formatted function value, so it has neither padding
  // nor decimals.
  EXPECT_EQ(Lines("X-2", AnalysisKind::kZeros, 0, 10, 1),
            std::vector<Text255>{"( " + N("2.000000") + " / 0 )"});
  // The position is expected as -0.000000, as in the -4e-7 row above: a search that ends slightly
  // below zero shows the sign. The slash has no blank after it here, unlike in the other line
  // kinds.
  EXPECT_EQ(Lines("1-X^2", AnalysisKind::kExtrema, -2, 2, 0.5),
            std::vector<Text255>{"Max (" + N("-0.000000") + " /" + N("1.000000") + " )"});
  EXPECT_EQ(Lines("X^3", AnalysisKind::kInflections, -2, 2, 0.5),
            std::vector<Text255>{"( " + N("-0.000000") + " / " + N("0.000000") + " )"});
}

TEST(SymmetrySampleCount, IsTheRoundedEndOfTheIntervalWithinSixteenBits) {
  const struct {
    double to;
    // The sign of the end is dropped and halves round up in magnitude, so -2.5 gives 3. From 32767
    // on the count is capped, as 1e9 shows; an end of 0.4 gives no samples.
    int count;
  } cases[] = {{3, 3}, {-3.6, 4}, {2.5, 3}, {-2.5, 3}, {0.4, 0}, {32767.4, 32767}, {1e9, 32767}};
  for (const auto& c : cases) EXPECT_EQ(SymmetrySampleCount(c.to), c.count) << c.to;
}

TEST_F(ReportTest, ValueTableIsCutAtTheEndOfTheInterval) {
  const std::vector<Text255> lines = Lines("X^2", AnalysisKind::kValueTable, -1, 1, 0.5);
  const std::vector<Text255> want = {
      "( " + N("-1.000000") + " / " + N("1.000000") + " )",
      "( " + N("-0.500000") + " / " + N("0.250000") + " )",
      "( " + N("0.000000") + " / " + N("0.000000") + " )",
      "( " + N("0.500000") + " / " + N("0.250000") + " )",
      "( " + N("1.000000") + " / " + N("1.000000") + " )",
  };
  EXPECT_EQ(lines, want);
  // The counter advances by the step rounded to hundredths: 0.13, so 0.875 is the last.
  const std::vector<Text255> eighths = Lines("X", AnalysisKind::kValueTable, 0, 1, 0.125);
  // The eighth row has the counter at 7 * 0.13 = 0.91; the next would be 1.04, beyond 1, so X = 1
  // gets no row although 8 * 0.125 reaches it exactly. The assertion also guards back(), which
  // needs a non-empty list.
  ASSERT_EQ(eighths.size(), 8u);
  EXPECT_EQ(eighths.back(), "( " + N("0.875000") + " / " + N("0.875000") + " )");
}

TEST_F(ReportTest, MonotonyEndsWithTheDirectionAfterTheLastChange) {
  const std::vector<Text255> lines = Lines("X^2", AnalysisKind::kMonotony, -2, 2, 0.5);
  // One change of direction gives two lines: "bis" for the stretch before it and "ab" for the
  // stretch after it.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].str().starts_with("bis ")) << lines[0].str();
  EXPECT_TRUE(lines[0].str().ends_with(" monoton fallend")) << lines[0].str();
  EXPECT_TRUE(lines[1].str().starts_with("ab  ")) << lines[1].str();
  EXPECT_TRUE(lines[1].str().ends_with(" steigend")) << lines[1].str();
  // The closing line comes whatever the counter says.
  // Here the counter starts at 2.00, beyond the end of the interval.
  const std::vector<Text255> late =
      Lines("(X-1.997)^2", AnalysisKind::kMonotony, 1.996, 1.999, 0.0005);
  // In hundredths 1.996 rounds to 2.00, which is past 1.999, so the "bis" line for the change at
  // 1.997 is missing and the closing line stands alone.
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0], "ab  " + N("1.997000") + " steigend");
}

TEST_F(ReportTest, AnalysisErrorsAreClearedAndGiveNoLines) {
  MathError = false;
  EXPECT_TRUE(Lines("X^3-3*X", AnalysisKind::kExtrema, -5, 5, 0.5, 3).empty());
  EXPECT_FALSE(MathError);
  EXPECT_TRUE(Lines("X^2+1", AnalysisKind::kZeros, -5, 5, 0.5).empty());
  // Even a successful scan for extrema ends with a search that finds nothing and raises MathError.
  // The flag must therefore be cleared on the way out, or two good results would look like a
  // failure.
  EXPECT_EQ(Lines("X^3-3*X", AnalysisKind::kExtrema, -5, 5, 0.5).size(), 2u);
  EXPECT_FALSE(MathError);
}

TEST_F(ReportTest, AnAnalysisThatNeedsADerivativeThatDidNotCompileKeepsTheError) {
  const std::string f = testing::Nested(12);  // f' and f'' do not compile
  // Zeros and value tables need just the selected curve, so selection 1 works without derivatives
  // while 2 and 3 fail. The other four kinds need a derivative even for selection 1.
  const struct {
    AnalysisKind kind;
    int selection;
    bool error;
  } cases[] = {
      {AnalysisKind::kZeros, 1, false},      {AnalysisKind::kZeros, 2, true},
      {AnalysisKind::kValueTable, 1, false}, {AnalysisKind::kValueTable, 3, true},
      {AnalysisKind::kExtrema, 1, true},     {AnalysisKind::kInflections, 1, true},
      {AnalysisKind::kMonotony, 1, true},    {AnalysisKind::kSymmetryAndIntegrals, 1, true},
  };
  for (const auto& c : cases) {
    // An error is meant to stay set after the call, so without this reset one failing case would
    // spill into the next.
    MathError = false;
    const std::vector<Text255> lines = Lines(f.c_str(), c.kind, 0, 1, 0.1, c.selection);
    EXPECT_EQ(MathError, c.error) << static_cast<int>(c.kind) << " of " << c.selection;
  }
  const std::vector<Text255> integrals =
      Lines(f.c_str(), AnalysisKind::kSymmetryAndIntegrals, 0, 1, 0.1);
  // The error does not shorten the list: the ten lines still come, and the arc length, which
  // depends on f', is printed as zero.
  ASSERT_EQ(integrals.size(), 10u);
  EXPECT_EQ(integrals[9],
            "Bogenl\x84"
            "nge       :" +
                N("0.000000"));
  const std::vector<Text255> section = PrinterSection(
      curves, Request(f.c_str(), AnalysisKind::kSymmetryAndIntegrals, 0, 1, 0.1), "f");
  EXPECT_TRUE(MathError);
  // Ten analysis lines plus title, rule, empty line and closing empty line make 14.
  EXPECT_EQ(section.size(), 14u);  // printed all the same
}

TEST_F(ReportTest, ValuesWhoseHundredfoldLeavesTheIntegerRangeAreRefused) {
  const struct {
    // The bound is that of a signed 32-bit integer: 3e7 * 100 = 3e9 exceeds 2147483647. The last
    // case of this test sits just inside it, as -21474836 * 100 = -2147483600 still fits.
    double from, to, step;
  } cases[] = {{-3e7, 10, 0.1}, {-10, 3e7, 0.1}, {-10, 10, 3e7}, {-10, 10, -3e7}};
  for (const auto& c : cases) {
    MathError = false;
    EXPECT_TRUE(Lines("X", AnalysisKind::kValueTable, c.from, c.to, c.step).empty());
    EXPECT_TRUE(MathError) << c.from << " " << c.to << " " << c.step;
    MathError = false;
    EXPECT_TRUE(Lines("X", AnalysisKind::kSymmetryAndIntegrals, c.from, c.to, c.step).empty());
    EXPECT_TRUE(MathError);
  }
  // Scans that would never end or take hours are refused alike, and a value table whose
  // rows would leave the interval; the integrals take any step.
  for (const double step : {0.0, -0.5, 1e-6}) {
    MathError = false;
    EXPECT_TRUE(Lines("X", AnalysisKind::kZeros, -20, 20, step).empty());
    EXPECT_TRUE(MathError) << step;
    EXPECT_TRUE(AnalysisRefused(Request("X", AnalysisKind::kZeros, -20, 20, step)));
  }
  for (const double step : {0.0, -0.5}) {
    MathError = false;
    EXPECT_TRUE(Lines("X", AnalysisKind::kValueTable, -1, 1, step).empty());
    EXPECT_TRUE(MathError) << step;
  }
  MathError = false;
  // The step rounds to 0.00 in hundredths, so the counter never gets past the end; the table stops
  // at its limit of 200 rows instead of being refused.
  EXPECT_EQ(Lines("X", AnalysisKind::kValueTable, -1, 1, 1e-6).size(), 200u);
  EXPECT_TRUE(Lines("X", AnalysisKind::kValueTable, 1, -1, -0.5).empty());
  EXPECT_TRUE(MathError) << "rows below bis";
  MathError = false;
  EXPECT_TRUE(Lines("X", AnalysisKind::kValueTable, 1, -1, 0.5).empty());
  EXPECT_FALSE(MathError) << "an empty interval is no error";
  EXPECT_EQ(Lines("X", AnalysisKind::kSymmetryAndIntegrals, -1, 1, 0).size(), 10u);
  MathError = false;
  EXPECT_EQ(Lines("X", AnalysisKind::kValueTable, -21474836, -21474835, 1).size(), 2u);
  EXPECT_FALSE(MathError);
}

TEST_F(ReportTest, SymmetryAndIntegralLines) {
  const std::vector<Text255> lines = Lines("X^2", AnalysisKind::kSymmetryAndIntegrals, 0, 3, 0.1);
  ASSERT_EQ(lines.size(), 10u);
  // Literals holding \x84 are split because a hex escape takes in every hex digit that follows:
  // the c of "che" would become part of it. The area is 3^3 / 3 = 9.
  const std::vector<Text255> head = {
      "Die Funktion ist nicht punktsymetrisch zum Koordinatenursprung.",
      "Die Funktion ist achsensymetrisch zur Y-Achse.",
      "",
      "Integrale",
      "-----------",
      "",
      "Fl\x84"
      "chenintegral  :" +
          N("9.000000"),
  };
  EXPECT_EQ(std::vector<Text255>(lines.begin(), lines.begin() + 7), head);
  EXPECT_TRUE(lines[7].str().starts_with("Rotationsvolumen :"));
  EXPECT_TRUE(
      lines[8].str().starts_with("Mantelfl\x84"
                                 "che     :"));
  EXPECT_TRUE(
      lines[9].str().starts_with("Bogenl\x84"
                                 "nge       :"));
  // The label up to the colon takes 18 characters and the number 12.
  EXPECT_EQ(lines[7].size(), 18u + 12u);
  // An evaluation error (SQRT(X)' at 0) does not reach the user from here.
  EXPECT_EQ(Lines("SQRT(X)", AnalysisKind::kSymmetryAndIntegrals, 0, 1, 0.1).size(), 10u);
  EXPECT_FALSE(MathError);
  // A huge end is tested with as many samples as a 16-bit count holds.
  const std::vector<Text255> wide = Lines("X^2", AnalysisKind::kSymmetryAndIntegrals, 0, 2e7, 1);
  ASSERT_EQ(wide.size(), 10u);
  EXPECT_EQ(wide[1], "Die Funktion ist achsensymetrisch zur Y-Achse.");
}

TEST_F(ReportTest, TheResultListHoldsNoTextTwice) {
  // Steps below the lines' precision: all 200 rows print alike, and the counter stands.
  const AnalysisRequest q = Request("1", AnalysisKind::kValueTable, 0, 1, 1e-9);
  EXPECT_EQ(AnalysisLines(curves, q).size(), 200u);
  // The largest X is 199 * 1e-9, which still prints as 0.000000, so the 200 rows collapse into
  // one. Symmetry and integrals add nothing to this list.
  EXPECT_EQ(ResultListLines(curves, q).size(), 1u);
  EXPECT_TRUE(ResultListLines(curves, Request("X", AnalysisKind::kSymmetryAndIntegrals, 0, 1, 0.1))
                  .empty());
}

TEST_F(ReportTest, PrinterSection) {
  const AnalysisRequest q = Request("X-2", AnalysisKind::kZeros, 0, 10, 1);
  const std::vector<Text255> section = PrinterSection(curves, q, "X-2");
  const std::vector<Text255> want = {"Nullstellen der Funktion y=X-2", std::string(79, '-'), "",
                                     "( " + N("2.000000") + " / 0 )", ""};
  EXPECT_EQ(section, want);
  const std::vector<Text255> empty =
      PrinterSection(curves, Request("X^2+1", AnalysisKind::kZeros, 0, 10, 1), "X^2+1");
  EXPECT_EQ(empty.size(), 4u);  // only the title lines and the closing empty line
  // A refused request yields not even a title, in contrast to an analysis that ran without finding
  // anything or that lacked a derivative.
  EXPECT_TRUE(PrinterSection(curves, Request("X", AnalysisKind::kZeros, 0, 3e7, 1), "X").empty());
  // Every line is closed by \r\n, the last one too, so the empty second line adds a second pair.
  EXPECT_EQ(PrinterText({"Fl\x84"
                         "che",
                         ""}),
            "Fl\x84"
            "che\r\n\r\n");
}

// The six analyses of the analysis page over [-3, 3] by 0.05, one line list after another.
std::vector<std::vector<Text255>> Discussion(const CurveSet& curves, const Text255& text) {
  std::vector<std::vector<Text255>> lines;
  // The order matters to the tests below, which pick results by index: 0 holds the zeros and 2 the
  // extrema.
  for (const AnalysisKind kind :
       {AnalysisKind::kZeros, AnalysisKind::kValueTable, AnalysisKind::kExtrema,
        AnalysisKind::kInflections, AnalysisKind::kMonotony, AnalysisKind::kSymmetryAndIntegrals})
    lines.push_back(AnalysisLines(curves, {-3.0, 3.0, 0.05, text, 1, kind}));
  return lines;
}

// Flat forms built while running what.
template <typename What>
std::uint64_t Builds(What what) {
  // The count is a running total, so only the difference says something about this call. Formulas
  // have to be added beforehand if their cost is not to be measured.
  const std::uint64_t before = FlatFormula::BuildCount();
  what();
  return FlatFormula::BuildCount() - before;
}

TEST_F(ReportTest, ADiscussionBuildsEachFlatFormOnce) {
  const Text255 gauss = Add("E^(-X^2/2)");
  std::vector<std::vector<Text255>> first;
  EXPECT_EQ(Builds([&] { first = Discussion(curves, gauss); }), 3u);  // f, f' and f''
  std::vector<std::vector<Text255>> again;
  // The flat forms outlive a single call to AnalysisLines, so a second discussion builds none.
  EXPECT_EQ(Builds([&] { again = Discussion(curves, gauss); }), 0u);
  EXPECT_EQ(again, first);
  EXPECT_EQ(first[2].size(), 1u);  // the maximum at 0
}

TEST_F(ReportTest, AChangedFormulaGetsANewFlatForm) {
  const Text255 square = Add("X^2-4");
  const std::vector<Text255> zeros = {"( " + N("-2.000000") + " / 0 )",
                                      "( " + N("2.000000") + " / 0 )"};
  EXPECT_EQ(Discussion(curves, square)[0], zeros);
  // The same places hold other formulas after clearing, and after restoring a collection.
  curves.ClearFunctions();
  const Text255 line = Add("X-1");
  const std::vector<Text255> one = {"( " + N("1.000000") + " / 0 )"};
  EXPECT_EQ(Discussion(curves, line)[0], one);
  std::vector<std::unique_ptr<Formula>> formulas;
  for (const char* text : {"X+1", "1", "0"}) formulas.push_back(formula::CompileFormula(text));
  // The name still reads X-1 but now stands for X+1 with its derivatives 1 and 0. The zero moves
  // to -1, which shows that the restored formula is evaluated and not the text.
  ASSERT_TRUE(curves.Restore({line}, std::move(formulas)));
  EXPECT_EQ(Discussion(curves, line)[0], std::vector<Text255>{"( " + N("-1.000000") + " / 0 )"});
  // A formula taken for changing is built again; the others are kept.
  Formula& f = *curves.FormulaAt(0);
  const std::unique_ptr<Formula> shifted = formula::CompileFormula("X-2");
  // X-2 has the same derivatives as X+1, so the kept f' and f'' still fit the changed f, and a
  // single build is enough.
  f.NextNode = std::move(shifted->NextNode);
  std::vector<std::vector<Text255>> changed;
  EXPECT_EQ(Builds([&] { changed = Discussion(curves, line); }), 1u);
  EXPECT_EQ(changed[0], std::vector<Text255>{"( " + N("2.000000") + " / 0 )"});
}

}  // namespace
}  // namespace vdx::plot
