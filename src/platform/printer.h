#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vdx::platform {

// The printer on a port, which reads a job's escape sequences and graphics: the printer
// dialog's type (laser or inkjet, 24 needles, 9 needles).
enum class PrinterLanguage { kPcl, kEscP24, kEscP9 };

// Where a printer port's jobs go, relative to the working directory at the time a job
// opens. Raw: the bytes appended to a file (e.g. "LPT1.PRN") or piped into a command
// started without a shell (command non-empty, e.g. {"lp", "-o", "raw"}), or, with capture
// set, appended to that buffer for the caller to save. With pdf set, each job is printed
// by the port's printer into a PDF: the file "<file>-001.pdf", "-002" and so on (the first
// free number; an older job is never overwritten), or piped into the command. The default
// is the PDF files "LPT1-NNN.pdf" / "LPT2-NNN.pdf".
struct SpoolTarget {
  std::string file;
  std::vector<std::string> command;
  std::shared_ptr<std::vector<std::uint8_t>> capture = nullptr;
  bool pdf = false;
};

// port 1 or 2.
void SetSpoolTarget(int port, SpoolTarget target);
SpoolTarget GetSpoolTarget(int port);
// Both ports back to their PDF job files, the printer language back to PCL.
void ResetSpoolTargets();
// The language of the printer on both ports, which jobs opened without one print in.
void SetPrinterLanguage(PrinterLanguage language);
PrinterLanguage CurrentPrinterLanguage();

// Jobs sent to a port while a document is open print as one stream, as a printer prints
// jobs that follow each other: into one PDF when the target is one (a raw target receives
// each job as it closes). A second document on the same port joins the first. Invariant: a
// port has at most one open document, ended by the one that opened it.
class PrinterDocument {
 public:
  explicit PrinterDocument(std::string_view portName);
  ~PrinterDocument();
  PrinterDocument(const PrinterDocument&) = delete;
  PrinterDocument& operator=(const PrinterDocument&) = delete;
  // Prints the document; false when its PDF could not be delivered.
  bool End();

 private:
  int port_ = 0;  // 0 once ended or when it joined another
};

// One print job on "LPT1" or "LPT2" (any case). Invariants: while open, every byte written
// goes to the end of the port's target; a job never overwrites an earlier one; the job
// ends on Close or destruction.
class PrinterJob {
 public:
  PrinterJob() = default;
  ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  // False for any other device name or when the target cannot be opened. The job prints
  // in the language given or else in the current one.
  bool Open(std::string_view portName);
  bool Open(std::string_view portName, PrinterLanguage language);
  bool IsOpen() const { return file_ != nullptr || capture_ != nullptr; }
  bool Write(std::string_view bytes);
  bool Write(std::span<const unsigned char> bytes);
  // False when any write of the job failed or its PDF could not be delivered.
  bool Close();

 private:
  bool PrintPdf();

  std::FILE* file_ = nullptr;
  std::shared_ptr<std::vector<std::uint8_t>> capture_;
  // A PDF job: the bytes collect in capture_ and are printed at the close.
  int pdfPort_ = 0;
  PrinterLanguage language_ = PrinterLanguage::kPcl;
  int childPid_ = -1;
  bool failed_ = false;
};

}  // namespace vdx::platform
