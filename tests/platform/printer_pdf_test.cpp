#include "platform/printer_pdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../web_skips.h"
#include "pdf_tools.h"
#include "support/scratch_folder.h"

namespace vdx::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using pdf_tools::PassesQpdfCheck;
using pdf_tools::PrintedText;

class PrinterPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VDX_NEEDS_PROCESSES();  // poppler's and qpdf's tools read the PDFs
  }

  // The job rendered and saved; whether the renderer read all of it.
  bool Render(std::string_view job, PrinterLanguage language, const std::string& name = "job") {
    const auto rendered =
        RenderPrinterJob({reinterpret_cast<const std::uint8_t*>(job.data()), job.size()}, language);
    EXPECT_TRUE(rendered);
    if (!rendered) return false;
    file_ = (folder_ / (name + ".pdf")).string();
    std::ofstream(file_, std::ios::binary)
        .write(reinterpret_cast<const char*>(rendered->pdf.data()),
               static_cast<std::streamsize>(rendered->pdf.size()));
    EXPECT_TRUE(PassesQpdfCheck(file_));
    return rendered->complete;
  }

  const test::ScratchFolder folder_{"vdx_printer_pdf"};
  std::string file_;
};

constexpr PrinterLanguage kLanguages[] = {PrinterLanguage::kPcl, PrinterLanguage::kEscP24,
                                          PrinterLanguage::kEscP9};

TEST_F(PrinterPdfTest, TextPrintsInCodePage437WithItsLineEndsAndFormFeeds) {
  for (const PrinterLanguage language : kLanguages) {
    SCOPED_TRACE(static_cast<int>(language));
    EXPECT_TRUE(
        Render("Fl\x84"
               "chenintegral  :  586.666667\r\n\r\n  Gr\x94\xe1"
               "e\tx\f"
               "Seite 2\r\n",
               language));
    EXPECT_EQ(PrintedText(file_), "Flächenintegral  :  586.666667\n\n  Größe x\n\fSeite 2\n\f");
  }
}

// A page holds 64 lines; a character past the 80th column is dropped by the laser printer
// and goes on to the next line on a needle printer.
TEST_F(PrinterPdfTest, PagesEndAfterSixtyFourLinesAndLinesAfterEightyColumns) {
  std::string lines;
  for (int i = 1; i <= 65; ++i) lines += std::to_string(i) + "\r\n";
  Render(lines, PrinterLanguage::kPcl);
  const std::string text = PrintedText(file_);
  EXPECT_NE(text.find("64\n\f65\n\f"), std::string::npos) << text;

  const std::string wide = std::string(80, 'a') + "bc\r\n";
  Render(wide, PrinterLanguage::kPcl);
  EXPECT_EQ(PrintedText(file_), std::string(80, 'a') + "\n\f");
  Render(wide, PrinterLanguage::kEscP24);
  EXPECT_EQ(PrintedText(file_), std::string(80, 'a') + "\nbc\n\f");
}

// Printer codes the printer does not act on are read by the language's grammar, data and
// all, and leave no trace on the page.
TEST_F(PrinterPdfTest, EscapeSequencesAreSkippedByTheLanguagesGrammar) {
  const struct {
    PrinterLanguage language;
    std::string_view job;
  } cases[] = {
      {PrinterLanguage::kPcl,
       "\x1b"
       "E\x1b&l1O\x1b(10U\x1b(s0p10.00h3b4099T\x1b*c5W12345A\r\n"
       "\x1b&k2G\x1b"
       "9B\r\n"sv},
      {PrinterLanguage::kEscP24,
       "\x1b@\x1bx\x01\x1bk\x02\x1b"
       "D\x08\x10\x00\x1b(U\x01\x00\x0a"
       "A\r\n\x1b!\x08\x1b"
       "C\x00\x0b"
       "B\r\n"sv},
      {PrinterLanguage::kEscP9,
       "\x1b@\x1b"
       "E\x1b-\x01\x1b"
       "B\x02\x00\x1bSAA\r\n\x1bt\x01"
       "B\r\n"sv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    EXPECT_TRUE(Render(c.job, c.language));
    EXPECT_EQ(PrintedText(file_), "A\nB\n\f");
  }
}

TEST_F(PrinterPdfTest, BytesThePrinterCannotReadEndThePageWithWhatCameBefore) {
  const struct {
    PrinterLanguage language;
    std::string_view job;
  } cases[] = {
      {PrinterLanguage::kPcl, "Text\r\n\x1b*b10W\x01\x02"},  // a raster row cut short
      {PrinterLanguage::kPcl,
       "Text\r\n\x1b&l1\x01"
       "Rest"},                                                            // no parameter letter
      {PrinterLanguage::kPcl, "Text\r\n\x1b*b3M\x1b*b1W\x01"},             // a compression it lacks
      {PrinterLanguage::kPcl, "Text\r\n\x1b*b99999999999999999999W\x01"},  // at most 32767
      {PrinterLanguage::kEscP24, "Text\r\n\x1b\xf0Rest"},                  // no such escape
      {PrinterLanguage::kEscP9, "Text\r\n\x1b*\x27\x01\x00\x01\x02\x03"sv},  // a 24-pin image
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.job);
    EXPECT_FALSE(Render(c.job, c.language));
    EXPECT_EQ(PrintedText(file_), "Text\n\f");
  }
}

}  // namespace
}  // namespace vdx::platform
