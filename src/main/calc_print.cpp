// The print-pdf command and the PDF printer the report and plot commands share.
#include "main/calc_commands.h"
#include "main/calc_support.h"
#include "platform/files.h"
#include "platform/printer_pdf.h"

namespace vdx::calc::detail {

namespace {

constexpr std::string_view kUnreadableSpool = "Datei nicht lesbar: ";
constexpr std::string_view kCannotWrite = "Datei nicht schreibbar: ";
constexpr std::string_view kReadInPart = "Druckdaten nur zum Teil lesbar: ";
// A spool larger than this is no print job of the program's.
constexpr std::size_t kLargestSpool = std::size_t{256} << 20;

}  // namespace

const std::map<std::string, platform::PrinterLanguage>& PrinterLanguages() {
  static const std::map<std::string, platform::PrinterLanguage> languages = {
      {"laser", platform::PrinterLanguage::kPcl},
      {"24pin", platform::PrinterLanguage::kEscP24},
      {"9pin", platform::PrinterLanguage::kEscP9}};
  return languages;
}

bool WritePrintedPdf(std::string_view job, platform::PrinterLanguage language,
                     const std::string& file, bool& unread) {
  const auto rendered = platform::RenderPrinterJob(
      {reinterpret_cast<const std::uint8_t*>(job.data()), job.size()}, language);
  if (!rendered) return false;
  unread = !rendered->complete;
  return platform::ReplaceFile(file, rendered->pdf);
}

// An existing spool, from the old program's days or a raw port, printed into a PDF; one
// with bytes the printer cannot read still gives the pages before them, and exits 1.
int PrintPdf(const Arguments& a, const Io& io) {
  const auto printer = a.Option("printer");
  const auto out = a.Option("out");
  const auto language = printer ? PrinterLanguages().find(*printer) : PrinterLanguages().end();
  if (a.positional.size() != 1 || language == PrinterLanguages().end() || !out) return io.Usage();
  const std::string& spool = a.positional[0];
  const auto bytes = platform::ReadFileBytes(spool, kLargestSpool);
  if (!bytes) return io.FileError(kUnreadableSpool, spool);
  bool unread = false;
  const std::string_view job(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!WritePrintedPdf(job, language->second, *out, unread))
    return io.FileError(kCannotWrite, *out);
  if (unread) return io.FileError(kReadInPart, spool);
  return kOk;
}

}  // namespace vdx::calc::detail
