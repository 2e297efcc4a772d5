#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/calc_commands.h"
#include "pdf_tools.h"

namespace vdx::calc {
namespace {

namespace fs = std::filesystem;

struct CalcRun {
  int code;
  std::string out, err;
};

CalcRun Calc(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunCalc(args, out, err);
  return {code, out.str(), err.str()};
}

// Text without carriage returns, form feeds and the empty lines at its end.
std::string Lines(std::string text) {
  std::erase(text, '\r');
  std::erase(text, '\f');
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

class CalcPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vdx_calc_pdf_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Several pages: the value table's 200 rows and every other section.
TEST_F(CalcPdf, TheReportsPdfReadsAsTheReportsText) {
  for (const char* function : {"x*e^(-x)", "x^3-3*x"}) {
    SCOPED_TRACE(function);
    const CalcRun text = Calc({"report", function});
    ASSERT_EQ(text.code, 0);
    const CalcRun pdf = Calc({"report", function, "--pdf", In("report.pdf")});
    ASSERT_EQ(pdf.code, 0) << pdf.err;
    EXPECT_EQ(pdf.out, "");
    EXPECT_TRUE(pdf_tools::PassesQpdfCheck(In("report.pdf")));
    const std::string printed = pdf_tools::PrintedText(In("report.pdf"));
    EXPECT_GE(std::count(printed.begin(), printed.end(), '\f'), 4);
    EXPECT_EQ(Lines(printed), Lines(text.out));
  }
}

TEST_F(CalcPdf, ASpoolPrintsAsTheHardcopysOwnPdf) {
  for (const char* type : {"laser", "24pin", "9pin"}) {
    SCOPED_TRACE(type);
    const CalcRun plot =
        Calc({"plot", "x^2-4", "--print", type, "--out", In("job.prn"), "--pdf", In("direct.pdf")});
    ASSERT_EQ(plot.code, 0) << plot.err;
    const CalcRun printed =
        Calc({"print-pdf", In("job.prn"), "--printer", type, "--out", In("spool.pdf")});
    ASSERT_EQ(printed.code, 0) << printed.err;
    EXPECT_TRUE(pdf_tools::PassesQpdfCheck(In("spool.pdf")));
    const auto page = pdf_tools::InkedBox(In("spool.pdf"), 72, 72);
    EXPECT_FALSE(page.empty());
    EXPECT_EQ(page, pdf_tools::InkedBox(In("direct.pdf"), 72, 72));
  }
}

TEST_F(CalcPdf, PrintPdfRefusesWhatItCannotDoAndKeepsWhatItCanRead) {
  std::ofstream(In("codes.prn"), std::ios::binary) << "lesbar\r\n\x1b\x01"
                                                      "rest";
  const CalcRun partly =
      Calc({"print-pdf", In("codes.prn"), "--printer", "laser", "--out", In("codes.pdf")});
  EXPECT_EQ(partly.code, 1);
  EXPECT_EQ(partly.err, "Druckdaten nur zum Teil lesbar: " + In("codes.prn") + "\n");
  EXPECT_EQ(pdf_tools::PrintedText(In("codes.pdf")), "lesbar\n\f");

  std::ofstream(In("old.pdf")) << "old";
  EXPECT_EQ(Calc({"print-pdf", In("none.prn"), "--printer", "laser", "--out", In("old.pdf")}).code,
            1);
  EXPECT_EQ(
      Calc({"print-pdf", In("codes.prn"), "--printer", "laser", "--out", In("no/folder/x.pdf")})
          .code,
      1);
  EXPECT_EQ(
      Calc({"print-pdf", In("codes.prn"), "--printer", "inkjet", "--out", In("old.pdf")}).code, 2);
  EXPECT_EQ(Calc({"print-pdf", In("codes.prn"), "--out", In("old.pdf")}).code, 2);
  EXPECT_EQ(Calc({"plot", "x", "--pdf", In("old.pdf")}).code, 2);  // --pdf needs --print
  std::ifstream old(In("old.pdf"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
}

}  // namespace
}  // namespace vdx::calc
