#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/pdf_tools.h"
#include "platform/printer.h"
#include "platform/printer_pdf.h"
#include "printer_language.h"

namespace vdx::output {

// The dots an inch at which a job's dots are pixels of its page: a raster job's resolution,
// 180 for the 24 needles, 240 across and 72 down for the 9 needles.
struct DotsAnInch {
  int x, y;
};
inline DotsAnInch PrinterDotsAnInch(platform::PrinterLanguage language, const DecodedJob& job) {
  switch (language) {
    case platform::PrinterLanguage::kPcl:
      return {job.resolution, job.resolution};
    case platform::PrinterLanguage::kEscP24:
      return {180, 180};
    case platform::PrinterLanguage::kEscP9:
      return {240, 72};
  }
  return {72, 72};
}

// The spool printed by the PDF printer (into printed.pdf in the working folder) and read
// back at the printer's dots an inch shows the decoded job's dots, cut to their inked box.
inline ::testing::AssertionResult PdfShowsTheDecodedDots(std::string_view spool,
                                                         platform::PrinterLanguage language,
                                                         const DecodedJob& job) {
  const auto rendered = platform::RenderPrinterJob(
      {reinterpret_cast<const std::uint8_t*>(spool.data()), spool.size()}, language);
  if (!rendered || !rendered->complete) return ::testing::AssertionFailure() << "not rendered";
  const std::string file = "printed.pdf";
  if (!platform::ReplaceFile(file, rendered->pdf))
    return ::testing::AssertionFailure() << "not saved";
  if (!pdf_tools::PassesQpdfCheck(file)) return ::testing::AssertionFailure() << "qpdf --check";
  const DotsAnInch dpi = PrinterDotsAnInch(language, job);
  const pdf_tools::Pixels page = pdf_tools::InkedBox(file, dpi.x, dpi.y);
  const pdf_tools::Pixels dots = pdf_tools::InkedBox(job.dots);
  if (dots.empty()) return ::testing::AssertionFailure() << "the job prints no dot";
  if (page.size() != dots.size())
    return ::testing::AssertionFailure()
           << page.size() << " rows on the page, " << dots.size() << " in the job";
  for (std::size_t row = 0; row < dots.size(); ++row)
    if (page[row] != dots[row])
      return ::testing::AssertionFailure() << "inked row " << row << " differs";
  return ::testing::AssertionSuccess();
}

}  // namespace vdx::output
