// Any bytes as a print job, the first choosing the printer: the PDF printer ends every job
// with a document, however the job breaks its language's grammar.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/printer_pdf.h"

namespace vp = vdx::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto language = static_cast<vp::PrinterLanguage>(data[0] % 3);
  const auto rendered = vp::RenderPrinterJob(std::span(data + 1, size - 1), language);
  if (!rendered) std::abort();
  const std::string_view pdf(reinterpret_cast<const char*>(rendered->pdf.data()),
                             rendered->pdf.size());
  if (!pdf.starts_with("%PDF-") || pdf.find("%%EOF") == std::string_view::npos) std::abort();
  return 0;
}
