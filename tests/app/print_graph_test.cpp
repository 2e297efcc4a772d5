#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../web_skips.h"
#include "app/options_page.h"
#include "app/page_controls.h"
#include "app/program_fixture.h"
#include "formula/text.h"
#include "output/printed_dots.h"  // the test decoders of the printer languages, the PDF route
#include "platform/printer.h"
#include "plot/plot_view.h"
#include "support/scratch_folder.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/window.h"

namespace vdx::app {
namespace {

namespace fs = std::filesystem;
using output::DecodedJob;

// "Drucke {B}ild" of a drawn parabola with each printer type, the dialog answered by the
// script; the spool decoded is the graph on the screen, dot for pixel.
class PrintGraphTest : public ProgramTest {
 protected:
  // The graph drawn, the printer dialog given the stretch texts, 228 run; the spool.
  std::string Print(const char* typeKey, const char* stretchX, const char* stretchY) {
    Start(std::string("wait 300\nkey ") + typeKey + "\nwait 300\nkey Alt+O\n");
    platform::SetSpoolTarget(1, {"LPT1.PRN", {}});
    fs::remove("LPT1.PRN");
    app->Notebook().ShowPage(page::kGraph);
    formula::Text255 text("x^2-4");
    app->Plot().AddFunction(text);
    app->Plot().DrawFunction(text, 1);
    app->PrinterDialog().SetDataOf(10, std::string(stretchX));
    app->PrinterDialog().SetDataOf(11, std::string(stretchY));
    toolkit::Event().Command = 228;
    app->HandleCommand();
    if (auto* window =
            dynamic_cast<toolkit::DocumentWindow*>(app->WindowByNumber(kMainWindowNumber)))
      window->UseClient();
    graph = app->Plot().BoundsOnScreen();
    std::ifstream in("LPT1.PRN", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // What the graph shows at (x, y): a dot for every colour but the background's 0.
  bool Dot(int x, int y) const {
    return x >= graph.x1 && x <= graph.x2 && y <= graph.y2 && Pixel(x, y) != 0;
  }

  const test::ScratchWorkingFolder folder{"vdx_print"};
  plot::ScreenRect graph{};
};

TEST_F(PrintGraphTest, TheLaserJobIsTheScreenFromWholeBytes) {
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
  const std::string spool = Print("Alt+S", "0.9", "0.9");
  const DecodedJob job = output::DecodePclRaster(spool);
  ASSERT_EQ(job.error, "");
  ASSERT_EQ(job.dots.size(), static_cast<std::size_t>(graph.y2 - graph.y1 + 1));
  const int left = graph.x1 - graph.x1 % 8;
  int wrong = 0, dots = 0;
  for (std::size_t r = 0; r < job.dots.size(); ++r) {
    const int y = graph.y1 + static_cast<int>(r);
    for (std::size_t b = 0; b * 8 < job.dots[r].size(); ++b) {
      std::uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (Dot(left + static_cast<int>(b) * 8 + bit, y))
          byte |= static_cast<std::uint8_t>(0x80 >> bit);
      if (byte == 26) byte = 0;  // the byte the job blanks
      for (int bit = 0; bit < 8; ++bit) {
        const bool printed = job.dots[r][b * 8 + static_cast<std::size_t>(bit)];
        wrong += printed != (((byte >> (7 - bit)) & 1) != 0);
        dots += printed;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(dots, 500);  // the axes and the curve
  EXPECT_TRUE(output::PdfShowsTheDecodedDots(spool, platform::PrinterLanguage::kPcl, job));
}

TEST_F(PrintGraphTest, TheNeedleJobsAreTheScreenDotForPixel) {
  VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDF
  struct Case {
    const char* key;
    int needles;
    const char* stretchX;
    platform::PrinterLanguage language;
  };
  for (const Case& c : {Case{"Alt+4", 24, "1", platform::PrinterLanguage::kEscP24},
                        Case{"Alt+9", 8, "0.3", platform::PrinterLanguage::kEscP9}}) {
    SCOPED_TRACE(c.needles);
    const std::string spool = Print(c.key, c.stretchX, "1");
    const DecodedJob job = output::DecodeEscPBitImage(spool, c.needles);
    ASSERT_EQ(job.error, "");
    ASSERT_GE(job.dots.size(), static_cast<std::size_t>(graph.y2 - graph.y1 + 1));
    int wrong = 0;
    for (std::size_t r = 0; r < job.dots.size(); ++r) {
      for (std::size_t col = 0; col < job.dots[r].size(); ++col)
        wrong += job.dots[r][col] !=
                 Dot(graph.x1 + static_cast<int>(col), graph.y1 + static_cast<int>(r));
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(job.dots[0].size(), static_cast<std::size_t>(graph.x2 - graph.x1 + 1));
    EXPECT_TRUE(output::PdfShowsTheDecodedDots(spool, c.language, job));
    ShutdownProgram(std::move(app));
  }
}

// Without a section checked the report is its codes and its header; LPT2 chosen in the
// dialog takes it.
TEST_F(PrintGraphTest, AReportWithoutSectionsIsItsHeaderOnThePortChosen) {
  Start("wait 300\nkey Alt+2\nwait 300\nkey Alt+O\n");
  platform::SetSpoolTarget(1, {"LPT1.PRN", {}});
  platform::SetSpoolTarget(2, {"LPT2.PRN", {}});
  formula::Text255 text("x^2-4");
  app->Plot().AddFunction(text);
  SetFieldText(app->Notebook(), page::kAnalysis, 147, "X^2-4");
  SetFieldText(app->Notebook(), page::kAnalysis, 148, "2*X");
  SetFieldText(app->Notebook(), page::kAnalysis, 149, "2");
  // Two named codes in the printer string go first, in its order; an unknown name sends none.
  app->Codes->Add("FETT", "#27,E");
  app->Codes->Add("KLEIN", "#15");
  SetFieldText(app->Notebook(), page::kOptions, 218, "klein,fett,breit");
  toolkit::Event().Command = 219;
  app->HandleCommand();
  std::ifstream in("LPT2.PRN", std::ios::binary);
  const std::string spooled{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(spooled,
            "\x0f\x1b"
            "E"
            "Kurvendiskussion der Funktion y=X^2-4\r\nim Bereich von x=-10.0000 bis x= 10.0000\r\n"
            "\r\n\r\nf'(x) =2*X\r\nf''(x)=2\r\n\r\n\r\n");
  EXPECT_FALSE(fs::exists("LPT1.PRN"));
}

// A port that cannot be opened: the report, the graph and the help text each say so in a
// box (the script's last key closes it) and print nothing.
TEST_F(PrintGraphTest, APortThatCannotBeOpenedIsReported) {
  for (const std::uint16_t command : {std::uint16_t{219}, std::uint16_t{228}, std::uint16_t{204}}) {
    SCOPED_TRACE(command);
    Start("wait 300\nkey Alt+O\nwait 300\nkey Alt+O\n");
    platform::SetSpoolTarget(1, {"no/such/folder/LPT1.PRN", {}});
    SetFieldText(app->Notebook(), page::kAnalysis, 147, "x^2-4");
    toolkit::Event().Command = command;
    app->HandleCommand();
    platform::WaitMs(1000);
    EXPECT_FALSE(platform::KeyWaiting()) << "the box took the second key";
    EXPECT_FALSE(fs::exists("no"));
    ShutdownProgram(std::move(app));
  }
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A report the printer loses after its port opened: a full disk, a spool command that
// fails, and one that takes the header but fails the first section; each says so in a box.
TEST_F(PrintGraphTest, AReportThePrinterLosesIsReported) {
  VDX_NEEDS_PROCESSES();
  const platform::SpoolTarget targets[] = {
      {"/dev/full", {}},
      {"", {"false"}},
      {"", {"sh", "-c", "cat >>taken.txt; test -e once && exit 1; : >once"}}};
  for (const platform::SpoolTarget& target : targets) {
    SCOPED_TRACE(target.file + (target.command.empty() ? "" : target.command.back()));
    Start("wait 300\nkey Alt+O\nwait 300\nkey Alt+O\n");
    platform::SetSpoolTarget(1, target);
    formula::Text255 text("x^2-4");
    app->Plot().AddFunction(text);
    SetFieldText(app->Notebook(), page::kAnalysis, 147, "X^2-4");
    SetBoxChecked(app->Notebook(), page::kOptions, options::kFirstSection, true);
    toolkit::Event().Command = 219;
    app->HandleCommand();
    platform::WaitMs(1000);
    EXPECT_FALSE(platform::KeyWaiting()) << "the box took the second key";
    ShutdownProgram(std::move(app));
  }
  EXPECT_EQ(Contents("taken.txt").substr(0, 37), "Kurvendiskussion der Funktion y=X^2-4");
  EXPECT_NE(Contents("taken.txt").find("Nullstellen der Funktion"), std::string::npos);
}

}  // namespace
}  // namespace vdx::app
