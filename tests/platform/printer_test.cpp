/*
 * Drives PrinterJob and PrinterDocument against the kinds of target a port can have: a spool file,
 * a command's input, a memory buffer and numbered PDF files. SetSpoolTarget chooses the target for
 * port 1 or 2, a job then goes through Open, Write and Close, and the test looks at what arrived.
 * The fixture works in a scratch folder, so relative names such as LPT1.PRN stay inside it.
 * Failing targets have to turn into a false result while the test process keeps running.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../web_skips.h"
#include "failing_targets.h"
#include "pdf_tools.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/services.h"
#include "support/scratch_folder.h"

namespace vdx::platform {
namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetServices();
    // Raw spool files unless a test names another target.
    SetSpoolTarget(1, {"LPT1.PRN", {}});
    SetSpoolTarget(2, {"LPT2.PRN", {}});
  }
  // Services are reached through free functions and outlast the fixture, so they are reset after a
  // test as well as before it.
  void TearDown() override { ResetServices(); }
  // A file that cannot be opened gives an empty string, so a missing file shows up as a mismatch
  // with the expected text.
  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  const test::ScratchWorkingFolder root_{"vdx_printer"};
};

TEST_F(PrinterTest, EveryJobIsAppendedToThePortsSpoolFile) {
  // Each pass opens a new job, so the second text has to follow the first in the file; the
  // lower-case name selects the same port.
  for (const char* text : {"first\r\n", "second\x1A\x1B"}) {
    PrinterJob job;
    ASSERT_TRUE(job.Open("lpt1"));
    EXPECT_TRUE(job.Write(std::string_view(text, std::char_traits<char>::length(text))));
    EXPECT_TRUE(job.Close());
  }
  // Contains a zero byte, so the job must be handled by length; the expected string below gives
  // its length of 3 for the same reason.
  const unsigned char raw[] = {0, 27, 255};
  {
    PrinterJob job;
    ASSERT_TRUE(job.Open("LPT2"));
    job.Write(raw);
  }  // closed by its end
  EXPECT_EQ(Contents("LPT1.PRN"), "first\r\nsecond\x1A\x1B");
  EXPECT_EQ(Contents("LPT2.PRN"), std::string("\0\x1B\xFF", 3));
}

TEST_F(PrinterTest, OtherDeviceNamesAreRefused) {
  PrinterJob job;
  // A name has to match a port and is not used as a path, so even the spool file's own name is
  // refused.
  for (const char* name : {"LPT3", "PRN", "", "../etc/passwd", "LPT1.PRN"}) {
    EXPECT_FALSE(job.Open(name)) << name;
  }
  EXPECT_FALSE(job.Write("x"));
  EXPECT_FALSE(fs::exists("LPT1.PRN"));
}

TEST_F(PrinterTest, APortCanFeedACommandStartedWithoutAShell) {
  VDX_NEEDS_PROCESSES();
  // Each list element is one argument as it stands, so a path needs no quoting; cp copies its
  // standard input to the file.
  SetSpoolTarget(2, SpoolTarget{"", {"cp", "/dev/stdin", (root_ / "piped.txt").string()}});
  PrinterJob job;
  ASSERT_TRUE(job.Open("LPT2"));
  job.Write("through the pipe");
  // The output is read straight after this, so Close has to wait until the command has finished.
  EXPECT_TRUE(job.Close());
  EXPECT_EQ(Contents(root_ / "piped.txt"), "through the pipe");
  // A command that cannot be started is reported by Open, before any data is written.
  SetSpoolTarget(2, SpoolTarget{"", {"/nonexistent/lp"}});
  EXPECT_FALSE(job.Open("LPT2"));
}

TEST_F(PrinterTest, ACommandThatEndsEarlyFailsTheJobAndLeavesTheProgramRunning) {
  VDX_NEEDS_PROCESSES();
  SetSpoolTarget(1, SpoolTarget{"", {"true"}});
  PrinterJob job;
  ASSERT_TRUE(job.Open("LPT1"));
  const std::string page(1 << 20, 'x');  // far more than a pipe holds
  bool written = true;
  // The loss may show in a Write or only in Close, so the check accepts either. A write to a pipe
  // without a reader raises SIGPIPE, whose default action would end the test process.
  for (int i = 0; i < 8 && written; ++i) written = job.Write(page);
  EXPECT_FALSE(written && job.Close());
}

// The job fails instead of the program ending; a spool command, though, gets the default
// handling of the signal back, as any program started from a shell has it.
TEST_F(PrinterTest, TheFileSizeLimitFailsAJobAndIsTheCommandsOwnAgain) {
  VDX_NEEDS_FILE_SIZE_LIMIT();
  for (const SpoolTarget& target :
       {SpoolTarget{"LPT1.PRN", {}}, SpoolTarget{"LPT1", {}, nullptr, true}}) {
    SetSpoolTarget(1, target);
    // Runs in a forked child, so the limit of 16 bytes does not stay with the test process; the
    // 4096 bytes of the job exceed it.
    const auto printed = SavedWithTinyFileLimit([] {
      PrinterJob job;
      return job.Open("LPT1") && job.Write(std::string(4096, 'x')) && job.Close();
    });
    // False and not nullopt: the child ended normally and was not killed by the signal.
    EXPECT_EQ(printed, false) << target.file << (target.pdf ? " as PDF" : "");
    PrinterJob job;  // the same job without the limit prints
    EXPECT_TRUE(job.Open("LPT1") && job.Write(std::string(4096, 'x')) && job.Close());
  }
  IgnoreFileSizeSignal();  // as after the program's first save
  // An ignored signal stays ignored across exec, so the command can report in its own status what
  // it was started with.
  SetSpoolTarget(1, SpoolTarget{"", {"sh", "-c", "grep SigIgn /proc/self/status >ignored.txt"}});
  PrinterJob job;
  ASSERT_TRUE(job.Open("LPT1"));
  ASSERT_TRUE(job.Close());
  const std::string line = Contents("ignored.txt");
  ASSERT_EQ(line.substr(0, 7), "SigIgn:");
  // The mask is hexadecimal and signal n has bit n - 1: where SIGXFSZ is 25, bit 24 or 0x1000000
  // has to be clear.
  const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0u);
}

// A spool file that is a pipe nobody reads would make the job wait for ever; the alarm ends
// the test instead.
TEST_F(PrinterTest, ASpoolPipeWithoutAReaderFailsTheJobAtOnce) {
  VDX_NEEDS_FIFOS();
  ASSERT_EQ(::mkfifo("LPT1.PRN", 0600), 0);
  PrinterJob job;
  ::alarm(10);
  EXPECT_FALSE(job.Open("LPT1"));
  ::alarm(0);
  // The pipe must still be there and not have been replaced by a regular file.
  EXPECT_TRUE(fs::is_fifo("LPT1.PRN"));
}

TEST_F(PrinterTest, ASpoolPipeWhoseReaderGoesAwayFailsTheJob) {
  VDX_NEEDS_FIFOS();
  ASSERT_EQ(::mkfifo("LPT1.PRN", 0600), 0);
  // The reader is started before Open, which fails on a pipe that has none.
  const LeavingReader reader("LPT1.PRN");
  PrinterJob job;
  ASSERT_TRUE(job.Open("LPT1"));
  // The result is left unchecked because the loss need not be noticed before Close.
  job.Write(std::string(1 << 20, 'x'));
  EXPECT_FALSE(job.Close());
}

TEST_F(PrinterTest, ACapturingPortCollectsItsJobsForTheCaller) {
  // The buffer is shared with the port's target, so it can be read after the jobs have closed.
  const auto captured = std::make_shared<std::vector<std::uint8_t>>();
  SetSpoolTarget(1, SpoolTarget{"", {}, captured});
  for (const char* text : {"one", "two"}) {
    PrinterJob job;
    ASSERT_TRUE(job.Open("LPT1"));
    EXPECT_TRUE(job.IsOpen());
    EXPECT_TRUE(job.Write(text));
    EXPECT_TRUE(job.Close());
    EXPECT_FALSE(job.Write("after the end"));
  }
  EXPECT_EQ(std::string(captured->begin(), captured->end()), "onetwo");
  EXPECT_FALSE(fs::exists("LPT1.PRN"));
}

// Stops at the first step that fails; a job still open then is closed by its destructor.
bool PrintJob(std::string_view port, std::string_view text) {
  PrinterJob job;
  return job.Open(port) && job.Write(text) && job.Close();
}

TEST_F(PrinterTest, PdfJobsGoIntoNumberedFilesAndNeverOverwriteAnOlderOne) {
  VDX_NEEDS_PROCESSES();
  // Drops the raw targets from SetUp; without a target of its own the port prints to PDF files
  // named after it.
  ResetSpoolTargets();
  ASSERT_TRUE(PrintJob("LPT1", "erster\r\n"));
  EXPECT_TRUE(fs::exists("LPT1-001.pdf"));
  EXPECT_FALSE(fs::exists("LPT1.PRN"));
  SetSpoolTarget(2, {"DRUCK", {}, nullptr, true});
  // Number 001 is taken by this file, so the next two jobs have to become 002 and 003.
  std::ofstream("DRUCK-001.pdf") << "older";
  ASSERT_TRUE(PrintJob("LPT2", "zweiter\r\n"));
  ASSERT_TRUE(PrintJob("LPT2", "dritter\r\n"));
  EXPECT_EQ(Contents("DRUCK-001.pdf"), "older");
  EXPECT_EQ(pdf_tools::PrintedText("LPT1-001.pdf"), "erster\n\f");
  EXPECT_EQ(pdf_tools::PrintedText("DRUCK-002.pdf"), "zweiter\n\f");
  EXPECT_EQ(pdf_tools::PrintedText("DRUCK-003.pdf"), "dritter\n\f");
  for (const char* file : {"LPT1-001.pdf", "DRUCK-002.pdf", "DRUCK-003.pdf"})
    EXPECT_TRUE(pdf_tools::PassesQpdfCheck(file)) << file;
  SetSpoolTarget(1, {"no/such/folder/DRUCK", {}, nullptr, true});
  EXPECT_FALSE(PrinterJob().Open("LPT1"));
}

TEST_F(PrinterTest, TheJobsOfADocumentPrintAsOnePdf) {
  VDX_NEEDS_PROCESSES();
  SetSpoolTarget(1, {"LPT1", {}, nullptr, true});
  {
    // Both documents hold the same port, so ending the joined one prints nothing yet; the PDF
    // appears when the first one ends too.
    PrinterDocument document("LPT1");
    PrinterDocument joined("lpt1");
    ASSERT_TRUE(PrintJob("LPT1", "Kopf\r\n"));
    EXPECT_TRUE(joined.End());
    ASSERT_TRUE(PrintJob("LPT1", "Abschnitt\r\n"));
    EXPECT_FALSE(fs::exists("LPT1-001.pdf"));
    EXPECT_TRUE(document.End());
  }
  // The only form feed is at the end, so both jobs share one page.
  EXPECT_EQ(pdf_tools::PrintedText("LPT1-001.pdf"), "Kopf\nAbschnitt\n\f");
  EXPECT_FALSE(fs::exists("LPT1-002.pdf"));
}

TEST_F(PrinterTest, APdfCanBePipedIntoACommand) {
  VDX_NEEDS_PROCESSES();
  SetSpoolTarget(1, {"", {"sh", "-c", "cat >piped.pdf"}, nullptr, true});
  ASSERT_TRUE(PrintJob("LPT1", "gedruckt\r\n"));
  EXPECT_EQ(pdf_tools::PrintedText("piped.pdf"), "gedruckt\n\f");
  // This command starts but exits with a failure status, which fails the job; the missing ones
  // below already fail in Open.
  SetSpoolTarget(1, {"", {"false"}, nullptr, true});
  EXPECT_FALSE(PrintJob("LPT1", "verloren\r\n"));
  for (const char* missing : {"no-such-printer-command", "/nonexistent/lp"}) {
    SetSpoolTarget(1, {"", {missing}, nullptr, true});
    EXPECT_FALSE(PrinterJob().Open("LPT1")) << missing;
  }
}

// A job file is written whole or not at all, as on a full disk.
TEST_F(PrinterTest, AJobFileThatCannotBeWrittenWhollyIsNotLeftBehind) {
  VDX_NEEDS_FILE_SIZE_LIMIT();
  SetSpoolTarget(1, {"LPT1", {}, nullptr, true});
  const auto printed = SavedWithTinyFileLimit([] { return PrintJob("LPT1", "zu lang\r\n"); });
  ASSERT_TRUE(printed.has_value());
  EXPECT_FALSE(*printed);
  EXPECT_FALSE(fs::exists("LPT1-001.pdf"));
}

// The printer stops reading at bytes it does not know; the raw job stays beside the PDF.
TEST_F(PrinterTest, AJobThePrinterCannotReadWhollyIsKeptRawBesideItsPdf) {
  VDX_NEEDS_PROCESSES();
  SetSpoolTarget(1, {"LPT1", {}, nullptr, true});
  const std::string job = "lesbar\r\n\x1b\x01rest";
  // Stopping early does not fail the job; the raw copy takes the same number as the PDF.
  ASSERT_TRUE(PrintJob("LPT1", job));
  EXPECT_EQ(pdf_tools::PrintedText("LPT1-001.pdf"), "lesbar\n\f");
  EXPECT_EQ(Contents("LPT1-001.prn"), job);
}

}  // namespace
}  // namespace vdx::platform
