/*
 * Runs value table and extrema analyses of x^2 and checks what reaches a result list or a spooled
 * printer file. The fixture builds a curve set holding that one function, and the tests pass it
 * with a request to the list writer or the printer writer. Outcomes show in the list entries, the
 * returned SectionPrint value, the bytes of LPT1.PRN and the global MathError flag.
 */
#include "output/write_analysis.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formula/state.h"
#include "output_fixture.h"
#include "plot/plot_state.h"

namespace vdx::output {
namespace {

namespace fs = std::filesystem;

class WriteAnalysisTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    formula::ResetFormulaState();
    plot::ResetPlotState();
    formula::Text255 text = "x^2";
    ASSERT_TRUE(curves.AddFunction(text));
    // Copied after AddFunction, so the requests carry the text as that call left it.
    function = text;
  }

  plot::AnalysisRequest Table(double from, double to, double step) const {
    return {from, to, step, function, 1, plot::AnalysisKind::kValueTable};
  }
  plot::CurveSet curves;
  formula::Text255 function;
};

TEST_F(WriteAnalysisTest, TheResultListGetsTheLinesAndLosesItsOldEntries) {
  toolkit::ListBox list(0, 0, 200, 100, 153, false, false, 3, 0,
                        toolkit::NewNode("old entry", nullptr));
  WriteAnalysisToList(curves, Table(-1, 1, 0.5), list);
  // The rows are x = -1, -0.5, 0, 0.5 and 1; a sixth entry would be the old one.
  ASSERT_EQ(list.Count, 5);
  EXPECT_EQ(list.NodeAt(0)->Text, "(    -1.000000 /     1.000000 )");
  EXPECT_EQ(list.NodeAt(4)->Text, "(     1.000000 /     1.000000 )");
  WriteAnalysisToList(curves, {-2, 2, 0.1, function, 1, plot::AnalysisKind::kExtrema}, list);
  EXPECT_EQ(list.Count, 1);
  WriteAnalysisToList(curves, {-2, 2, 0.1, function, 3, plot::AnalysisKind::kExtrema}, list);
  EXPECT_EQ(list.Count, 0);  // refused for f'': an empty list and no error box
  EXPECT_FALSE(formula::MathError);
}

TEST_F(WriteAnalysisTest, APrintedSectionIsOneJobBegunWithItsCodes) {
  toolkit::PrinterCodes codes;
  codes.Add("RESET", "#27,E");
  ASSERT_EQ(WriteAnalysisToPrinter(curves, Table(0, 1, 0.5), "f(x)  =X^2", "reset", &codes),
            SectionPrint::Printed);
  // The second job names no codes and lands in the same file, so its heading must follow the last
  // byte of the first job directly.
  ASSERT_EQ(WriteAnalysisToPrinter(curves, Table(0, 0, 0.5), "f(x)  =X^2", "", &codes),
            SectionPrint::Printed);
  const std::string spooled = Contents("LPT1.PRN");
  // The literal is split after the escape byte because E is a hex digit and would be read as part
  // of the escape.
  const std::string first =
      "\x1B"
      "EWertetabelle der Funktion y=f(x)  =X^2\r\n" +
      std::string(79, '-') +
      "\r\n\r\n(     0.000000 /     0.000000 )\r\n(     0.500000 /     0.250000 )\r\n"
      "(     1.000000 /     1.000000 )\r\n\r\n";
  EXPECT_EQ(spooled.substr(0, first.size()), first);
  EXPECT_EQ(spooled.substr(first.size(), 12), "Wertetabelle");  // no codes: none named
}

TEST_F(WriteAnalysisTest, RefusedRequestsAndMissingPortsPrintNothing) {
  // Steps of 1 from 0 to 3e7 would make 30,000,001 rows.
  EXPECT_EQ(WriteAnalysisToPrinter(curves, Table(0, 3e7, 1), "f(x)  =X^2", "", nullptr),
            SectionPrint::Refused);
  EXPECT_TRUE(formula::MathError);
  PrinterPort() = "COM1";
  // Cleared because the refusal above has set it.
  formula::MathError = false;
  EXPECT_EQ(WriteAnalysisToPrinter(curves, Table(0, 1, 0.5), "f(x)  =X^2", "", nullptr),
            SectionPrint::PrinterFailed);
  EXPECT_FALSE(fs::exists("LPT1.PRN"));
}

}  // namespace
}  // namespace vdx::output
