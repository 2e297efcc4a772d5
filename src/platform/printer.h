#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vdx::platform {

// Where a printer port's jobs go: appended to a file (default "LPT1.PRN" / "LPT2.PRN",
// relative to the working directory at the time a job opens), piped into a command
// started without a shell (command non-empty, e.g. {"lp", "-o", "raw"}), or, with capture
// set, appended to that buffer for the caller to save.
struct SpoolTarget {
  std::string file;
  std::vector<std::string> command;
  std::shared_ptr<std::vector<std::uint8_t>> capture = nullptr;
};

// port 1 or 2.
void SetSpoolTarget(int port, SpoolTarget target);
SpoolTarget GetSpoolTarget(int port);
// Both ports back to their spool files.
void ResetSpoolTargets();

// One print job on "LPT1" or "LPT2" (any case). Invariants: while open, every byte written
// goes to the end of the port's target; a job never overwrites an earlier one; the job
// ends on Close or destruction.
class PrinterJob {
 public:
  PrinterJob() = default;
  ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  // False for any other device name or when the target cannot be opened.
  bool Open(std::string_view portName);
  bool IsOpen() const { return file_ != nullptr || capture_ != nullptr; }
  bool Write(std::string_view bytes);
  bool Write(std::span<const unsigned char> bytes);
  // False when any write of the job failed.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  std::shared_ptr<std::vector<std::uint8_t>> capture_;
  int childPid_ = -1;
  bool failed_ = false;
};

}  // namespace vdx::platform
