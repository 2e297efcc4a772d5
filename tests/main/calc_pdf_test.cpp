#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../web_skips.h"
#include "main/calc_commands.h"
#include "output/own_files.h"
#include "pdf_tools.h"
#include "plot/plot_view.h"
#include "support/scratch_folder.h"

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
  std::string In(const std::string& name) const { return dir_.In(name); }

  const test::ScratchFolder dir_{"vdx_calc_pdf"};
};

// Several pages: the value table's 200 rows and every other section.
TEST_F(CalcPdf, TheReportsPdfReadsAsTheReportsText) {
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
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
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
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
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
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

// The length of the digits of text from at on.
std::size_t DigitsAt(const std::string& text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  return end - at;
}

// The length of a number -?D+.D+ that starts at at, 0 when none does.
std::size_t NumberAt(const std::string& text, std::size_t at) {
  std::size_t end = at + (text[at] == '-' ? 1 : 0);
  const std::size_t whole = DigitsAt(text, end);
  if (whole == 0 || end + whole >= text.size() || text[end + whole] != '.') return 0;
  end += whole + 1;
  const std::size_t fraction = DigitsAt(text, end);
  return fraction == 0 ? 0 : end + fraction - at;
}

// The numbers of a text in the order they stand.
std::vector<std::string> Numbers(const std::string& text) {
  std::vector<std::string> numbers;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = NumberAt(text, at);
    if (length == 0) {
      ++at;
      continue;
    }
    numbers.push_back(text.substr(at, length));
    at += length;
  }
  return numbers;
}

// Where the world point (x, y) stands on the rendered worksheet, found from the graph's
// grey frame around the coordinate system.
class WorksheetPicture {
 public:
  WorksheetPicture(const std::string& pdf, double minx, double miny, double maxx, double maxy)
      : page_(pdf_tools::RenderedPage(pdf, kDpi)),
        minx_(minx),
        miny_(miny),
        maxx_(maxx),
        maxy_(maxy) {
    for (int y = 0; y < page_.height; ++y)
      for (int x = 0; x < page_.width; ++x)
        if (page_.At(x, y) == 0x808080) {
          left_ = std::min(left_, x);
          right_ = std::max(right_, x);
          top_ = std::min(top_, y);
          bottom_ = std::max(bottom_, y);
        }
  }
  bool Framed() const { return left_ < right_ && top_ < bottom_; }
  int Column(double x) const {
    return static_cast<int>(std::lround(left_ + (x - minx_) / (maxx_ - minx_) * (right_ - left_)));
  }
  int Row(double y) const {
    return static_cast<int>(std::lround(top_ + (maxy_ - y) / (maxy_ - miny_) * (bottom_ - top_)));
  }
  // Some pixel of the colour within two pixels of the point.
  bool ColourNear(double x, double y, std::uint32_t rgb) const {
    return ColourIn(x, y, x, y, 2, rgb);
  }
  // Some pixel of the colour in the world rectangle, widened by margin pixels.
  bool ColourIn(double x1, double y1, double x2, double y2, int margin, std::uint32_t rgb) const {
    for (int py = Row(y2) - margin; py <= Row(y1) + margin; ++py)
      for (int px = Column(x1) - margin; px <= Column(x2) + margin; ++px)
        if (page_.At(px, py) == rgb) return true;
    return false;
  }

 private:
  static constexpr int kDpi = 144;
  pdf_tools::ColourPage page_;
  double minx_, miny_, maxx_, maxy_;
  int left_ = 1 << 20, right_ = -1, top_ = 1 << 20, bottom_ = -1;
};

constexpr std::uint32_t kYellow = 0xFFFF55, kLightRed = 0xFF5555, kLightGreen = 0x55FF55,
                        kLightMagenta = 0xFF55FF, kLightBlue = 0x5555FF, kRed = 0xAA0000,
                        kBlue = 0x0000AA, kInk = 0x000000;

TEST_F(CalcPdf, TheWorksheetHoldsTheReportsNumbersAndTheGraphsCurve) {
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
  const std::vector<std::string> sections = {"--sections",
                                             "zeros,extrema,inflections,monotony,integrals"};
  for (const std::vector<std::string>& function :
       {std::vector<std::string>{"x*e^(-x)"},
        std::vector<std::string>{"k*x^2-1", "--k", "2", "--from", "-3", "--to", "3"}}) {
    SCOPED_TRACE(function[0]);
    std::vector<std::string> report = {"report"};
    report.insert(report.end(), function.begin(), function.end());
    report.insert(report.end(), sections.begin(), sections.end());
    const CalcRun text = Calc(report);
    ASSERT_EQ(text.code, 0);
    std::vector<std::string> worksheet = {"worksheet"};
    worksheet.insert(worksheet.end(), function.begin(), function.end());
    worksheet.insert(worksheet.end(), {"--out", In("sheet.pdf")});
    const CalcRun sheet = Calc(worksheet);
    ASSERT_EQ(sheet.code, 0) << sheet.err;
    EXPECT_TRUE(pdf_tools::PassesQpdfCheck(In("sheet.pdf")));
    const auto printed = pdf_tools::CommandOutput("pdftotext '" + In("sheet.pdf") + "' -");
    ASSERT_TRUE(printed);
    EXPECT_EQ(std::count(printed->begin(), printed->end(), '\f'), 1);  // one page
    EXPECT_EQ(Numbers(*printed), Numbers(text.out));
    EXPECT_NE(printed->find("Nullstellen der Funktion"), std::string::npos);
  }
  const WorksheetPicture picture(In("sheet.pdf"), -10, -10, 10, 10);
  ASSERT_TRUE(picture.Framed());
}

// f, f' and f'' one after another in yellow, light red and light green.
TEST_F(CalcPdf, TheWorksheetsCurvesPassThroughTheirPointsInTheirScreenColours) {
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
  ASSERT_EQ(Calc({"worksheet", "x*e^(-x)", "--coords", "-2,-3,5,1", "--grid", "--labels", "--out",
                  In("one.pdf"), "--svg", In("one.svg")})
                .code,
            0);
  const WorksheetPicture one(In("one.pdf"), -2, -3, 5, 1);
  ASSERT_TRUE(one.Framed());
  EXPECT_TRUE(one.ColourNear(-1, -std::exp(1), kYellow));
  for (const double x : {0.5, 1.0, 3.0}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(one.ColourNear(x, x * std::exp(-x), kYellow));
    EXPECT_TRUE(one.ColourNear(x, (1 - x) * std::exp(-x), kLightRed));
    EXPECT_TRUE(one.ColourNear(x, (x - 2) * std::exp(-x), kLightGreen));
  }
  EXPECT_FALSE(one.ColourNear(1, -2, kYellow));
  EXPECT_FALSE(one.ColourNear(4, 0.5, kLightRed));

  // A family draws all its curves of each kind, in the screen's family colours from the
  // kind's own: f from yellow, f' (2kx) from light red, f'' (2k) from light green; white
  // prints black.
  ASSERT_EQ(Calc({"worksheet", "k*x^2", "--k", "1", "--family", "k=1,3,1", "--coords", "-3,-1,3,10",
                  "--out", In("family.pdf")})
                .code,
            0);
  const WorksheetPicture family(In("family.pdf"), -3, -1, 3, 10);
  EXPECT_TRUE(family.ColourNear(1.5, 2.25, kYellow));
  EXPECT_TRUE(family.ColourNear(1.5, 4.5, kInk));
  EXPECT_TRUE(family.ColourNear(1.5, 6.75, kBlue));
  EXPECT_FALSE(family.ColourNear(1.5, 8, kBlue));
  EXPECT_TRUE(family.ColourNear(1, 4, kLightMagenta));
  EXPECT_TRUE(family.ColourNear(-2, 6, kLightRed));
  EXPECT_TRUE(family.ColourNear(-2, 2, kLightGreen));

  // Where the screen lifts the pen, the page has a gap: no line across the pole.
  ASSERT_EQ(
      Calc({"worksheet", "1/x", "--kind", "f", "--coords", "-5,-5,5,5", "--out", In("pole.pdf")})
          .code,
      0);
  const WorksheetPicture pole(In("pole.pdf"), -5, -5, 5, 5);
  EXPECT_TRUE(pole.ColourNear(0.5, 2, kYellow));
  EXPECT_FALSE(pole.ColourIn(-0.15, -4.5, 0.15, 4.5, 0, kYellow));
  EXPECT_FALSE(pole.ColourNear(0.5, -4, kLightRed));  // f' not asked for

  std::ifstream svg(In("one.svg"));
  const std::string drawing{std::istreambuf_iterator<char>(svg), {}};
  EXPECT_EQ(drawing.rfind("<?xml", 0), 0u);
  EXPECT_NE(drawing.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  for (const char* stroke : {"stroke=\"#FFFF55\"", "stroke=\"#FF5555\"", "stroke=\"#55FF55\""})
    EXPECT_NE(drawing.find(stroke), std::string::npos) << stroke;
  EXPECT_EQ(drawing.find("Nullstellen"), std::string::npos);  // the graph alone
}

// The curves in the order given, repeated or as a list, each in the colour of its place.
TEST_F(CalcPdf, TheWorksheetDrawsTheCurvesChosenInTheColoursChosen) {
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
  ASSERT_EQ(Calc({"worksheet", "x^2-4", "--kind", "f2", "--kind", "f", "--coords", "-5,-5,5,5",
                  "--out", In("order.pdf")})
                .code,
            0);
  const WorksheetPicture order(In("order.pdf"), -5, -5, 5, 5);
  EXPECT_TRUE(order.ColourNear(-3, 2, kYellow));    // f'' = 2, drawn first
  EXPECT_TRUE(order.ColourNear(1, -3, kLightRed));  // f, drawn second
  EXPECT_FALSE(order.ColourNear(1, 2, kLightRed));  // no f'
  EXPECT_FALSE(order.ColourNear(1, 2, kLightGreen));

  ASSERT_EQ(Calc({"worksheet", "x^2-4", "--kind", "f,f1", "--colour", "9,4", "--coords",
                  "-5,-5,5,5", "--out", In("colours.pdf")})
                .code,
            0);
  const WorksheetPicture colours(In("colours.pdf"), -5, -5, 5, 5);
  EXPECT_TRUE(colours.ColourNear(1, -3, kLightBlue));
  EXPECT_TRUE(colours.ColourNear(1, 2, kRed));

  ASSERT_EQ(Calc({"worksheet", "x^2-4", "--colour", "9", "--coords", "-5,-5,5,5", "--out",
                  In("one colour.pdf")})
                .code,
            0);
  const WorksheetPicture oneColour(In("one colour.pdf"), -5, -5, 5, 5);
  for (const double y : {-3.0, 2.0}) EXPECT_TRUE(oneColour.ColourNear(1, y, kLightBlue)) << y;
  EXPECT_TRUE(oneColour.ColourNear(-3, 2, kLightBlue));
}

TEST_F(CalcPdf, AWorksheetIsRefusedWithoutItsFileOrWithABadFunction) {
  EXPECT_EQ(Calc({"worksheet", "x^2"}).code, 2);
  EXPECT_EQ(Calc({"worksheet", "x^2", "--out", In("w.pdf"), "--print", "laser"}).code, 2);
  const CalcRun bad = Calc({"worksheet", "sin(", "--out", In("w.pdf")});
  EXPECT_EQ(bad.code, 1);
  EXPECT_FALSE(fs::exists(In("w.pdf")));
  EXPECT_EQ(Calc({"worksheet", "x^2", "--out", In("no/folder/w.pdf")}).code, 1);
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--kind", "g"},
        {"--kind", "f,"},
        {"--colour", "16"},
        {"--colour", "1,2"},  // three curves, two colours
        {"--kind", "f,f1,f2,int-f,int-f1,int-f2", "--kind", "f"}}) {
    SCOPED_TRACE(wrong[1]);
    std::vector<std::string> args = {"worksheet", "x^2", "--out", In("w.pdf")};
    args.insert(args.end(), wrong.begin(), wrong.end());
    EXPECT_EQ(Calc(args).code, 2);
  }
  EXPECT_FALSE(fs::exists(In("w.pdf")));
}

// A teacher's saved lesson as a worksheet: its coordinate system, its newest function
// discussed and drawn in the curves' colours, its other functions in their saved colour.
TEST_F(CalcPdf, AWorksheetOfASavedLesson) {
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
  ASSERT_EQ(Calc({"plot", "x^2-4", "--coords", "-5,-5,5,5", "--colour", "9", "--save-data",
                  In("first.dat")})
                .code,
            0);
  ASSERT_EQ(
      Calc({"plot", "sin(x)", "--load-data", In("first.dat"), "--save-data", In("lesson.dat")})
          .code,
      0);
  const CalcRun sheet =
      Calc({"worksheet", "--load-data", In("lesson.dat"), "--kind", "f,f1", "--out", In("l.pdf")});
  ASSERT_EQ(sheet.code, 0) << sheet.err;
  const auto printed = pdf_tools::CommandOutput("pdftotext '" + In("l.pdf") + "' -");
  ASSERT_TRUE(printed);
  EXPECT_NE(printed->find("Kurvendiskussion der Funktion y=SIN(X)"), std::string::npos);
  const WorksheetPicture lesson(In("l.pdf"), -5, -5, 5, 5);
  ASSERT_TRUE(lesson.Framed());
  EXPECT_TRUE(lesson.ColourNear(1.5, std::sin(1.5), kYellow));
  EXPECT_TRUE(lesson.ColourNear(2.5, std::cos(2.5), kLightRed));
  EXPECT_TRUE(lesson.ColourNear(1, -3, kLightBlue));  // x^2-4
  EXPECT_TRUE(lesson.ColourNear(1, 2, kLightBlue));   // its f'

  // A function given is the one discussed; the lesson's functions keep their colours.
  ASSERT_EQ(
      Calc({"worksheet", "x", "--kind", "f", "--load-data", In("lesson.dat"), "--out", In("x.pdf")})
          .code,
      0);
  const WorksheetPicture withX(In("x.pdf"), -5, -5, 5, 5);
  EXPECT_TRUE(withX.ColourNear(-2.5, -2.5, kYellow));
  EXPECT_TRUE(withX.ColourNear(1, -3, kLightBlue));
  EXPECT_FALSE(withX.ColourNear(2, 3, kYellow));

  // The lesson's points, in the points' colour.
  auto withPoint = output::ReadDataFile(In("lesson.dat"));
  ASSERT_TRUE(withPoint);
  withPoint->AppendPoint(2.0, 3.0);
  ASSERT_TRUE(output::WriteDataFile(In("point.dat"), *withPoint));
  ASSERT_EQ(Calc({"worksheet", "x", "--kind", "f", "--load-data", In("point.dat"), "--out",
                  In("point.pdf")})
                .code,
            0);
  EXPECT_TRUE(WorksheetPicture(In("point.pdf"), -5, -5, 5, 5).ColourNear(2, 3, kYellow));

  const CalcRun none = Calc({"worksheet", "--load-data", In("none.dat"), "--out", In("none.pdf")});
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.err, "Datei nicht lesbar oder keine Datendatei: " + In("none.dat") + "\n");
  EXPECT_FALSE(fs::exists(In("none.pdf")));
  EXPECT_EQ(Calc({"worksheet", "--out", In("none.pdf")}).code, 2);
  // A lesson without a function has nothing to discuss.
  const plot::PlotView empty(10, 10, 600, 400, plot::PlotView::kCommand, -5.0, -5.0, 5.0, 5.0);
  ASSERT_TRUE(output::WriteDataFile(In("empty.dat"), empty));
  EXPECT_EQ(Calc({"worksheet", "--load-data", In("empty.dat"), "--out", In("none.pdf")}).code, 1);
  EXPECT_FALSE(fs::exists(In("none.pdf")));
}

}  // namespace
}  // namespace vdx::calc
