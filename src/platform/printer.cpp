#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/files.h"
#include "platform/printer_pdf.h"

extern char** environ;

namespace vdx::platform {

namespace {

std::array<SpoolTarget, 2> DefaultTargets() {
  return {SpoolTarget{"LPT1", {}, nullptr, true}, SpoolTarget{"LPT2", {}, nullptr, true}};
}

std::array<SpoolTarget, 2>& Targets() {
  static std::array<SpoolTarget, 2> targets = DefaultTargets();
  return targets;
}

PrinterLanguage& Language() {
  static PrinterLanguage language = PrinterLanguage::kPcl;
  return language;
}

// The jobs of a port's open document so far. Invariant: language is that of the first job.
struct OpenDocument {
  std::vector<std::uint8_t> bytes;
  PrinterLanguage language = PrinterLanguage::kPcl;
  bool hasJob = false;
};

std::array<std::optional<OpenDocument>, 2>& Documents() {
  static std::array<std::optional<OpenDocument>, 2> documents;
  return documents;
}

// 1 or 2 for "LPT1"/"LPT2" in any case, with or without a trailing colon; 0 otherwise.
int PortNumber(std::string_view name) {
  // Only one colon is dropped: "lpt2:" gives 2, while "LPT1::" still has five characters and gives
  // 0.
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  if (name.size() != 4) return 0;
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (upper == "LPT1") return 1;
  if (upper == "LPT2") return 2;
  return 0;
}

// Without O_NONBLOCK the open of a spool file that is a pipe nobody reads would wait for
// ever; a reader that goes away later, or a spool file that reaches the file-size limit,
// fails the job (SIGPIPE and SIGXFSZ are ignored) instead of ending the program.
std::FILE* OpenForAppending(const std::string& file) {
  const int fd =
      open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  const int flags = fcntl(fd, F_GETFL);
  std::FILE* stream = nullptr;
  if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) stream = fdopen(fd, "ab");
  if (stream == nullptr) {
    close(fd);
    return nullptr;
  }
  std::signal(SIGPIPE, SIG_IGN);
  IgnoreFileSizeSignal();
  return stream;
}

// A command started without a shell, reading what is written into stream.
struct Spawned {
  std::FILE* stream;
  pid_t pid;
};

std::optional<Spawned> Spawn(const std::vector<std::string>& command) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  std::vector<char*> argv;
  for (const auto& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // A spool command that ends early must fail the job, not kill the program: ignore
  // SIGPIPE here, and give the command the default handling of it and of SIGXFSZ, which
  // the program's saves ignore.
  std::signal(SIGPIPE, SIG_IGN);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (spawned != 0) {
    close(fds[1]);
    return std::nullopt;
  }
  std::FILE* stream = fdopen(fds[1], "wb");
  if (stream == nullptr) {
    close(fds[1]);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
  }
  return Spawned{stream, pid};
}

// Closes the command's input and waits for it; false unless it ended with status 0.
bool Finish(std::FILE* stream, pid_t pid) {
  const bool closed = std::fclose(stream) == 0;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && closed;
}

bool PipeInto(const std::vector<std::string>& command, std::span<const std::uint8_t> bytes) {
  const auto spawned = Spawn(command);
  if (!spawned) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), spawned->stream) == bytes.size();
  return Finish(spawned->stream, spawned->pid) && written;
}

enum class Created { kWritten, kExists, kFailed };

// Writes a file that did not exist before; one that fails (also at the file-size limit)
// is removed again.
Created CreateNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  IgnoreFileSizeSignal();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? Created::kExists : Created::kFailed;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool ok = close(fd) == 0 && done == bytes.size();
  if (!ok) unlink(path.c_str());
  return ok ? Created::kWritten : Created::kFailed;
}

constexpr int kMostJobFiles = 9999;

// "<base>-NNN<extension>" with the first free number from first on; that number, or 0.
int WriteJobFile(const std::string& base, const char* extension,
                 std::span<const std::uint8_t> bytes, int first = 1) {
  for (int number = first; number <= kMostJobFiles; ++number) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%03d", number);
    const Created created = CreateNewFile(base + suffix + extension, bytes);
    if (created == Created::kWritten) return number;
    if (created == Created::kFailed) return 0;
  }
  return 0;
}

// Whether posix_spawnp would find the program: a job piped into a command that is not
// there fails when it opens, as a raw one does, not after the printout was made.
bool CommandFound(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    const std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate))
      return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

bool FolderWritable(const std::string& file) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// Prints a port's job or document to its PDF target. What the printer could not read is
// kept as the raw job beside the PDF, so nothing of it is lost.
bool Deliver(int port, const SpoolTarget& target, PrinterLanguage language,
             std::span<const std::uint8_t> bytes) {
  const auto rendered = RenderPrinterJob(bytes, language);
  if (!rendered) return false;
  const std::string base = target.command.empty() ? target.file : "LPT" + std::to_string(port);
  int number = 1;
  bool ok = true;
  if (target.command.empty()) {
    number = WriteJobFile(base, ".pdf", rendered->pdf);
    ok = number != 0;
  } else {
    ok = PipeInto(target.command, rendered->pdf);
  }
  if (!rendered->complete) ok = WriteJobFile(base, ".prn", bytes, std::max(number, 1)) != 0 && ok;
  return ok;
}

}  // namespace

void SetSpoolTarget(int port, SpoolTarget target) {
  if (port == 1 || port == 2) Targets()[port - 1] = std::move(target);
}

SpoolTarget GetSpoolTarget(int port) {
  return port == 1 || port == 2 ? Targets()[port - 1] : SpoolTarget{};
}

void ResetSpoolTargets() {
  Targets() = DefaultTargets();
  Language() = PrinterLanguage::kPcl;
}

void SetPrinterLanguage(PrinterLanguage language) {
  Language() = language;
}

PrinterLanguage CurrentPrinterLanguage() {
  return Language();
}

PrinterDocument::PrinterDocument(std::string_view portName) : port_(PortNumber(portName)) {
  if (port_ == 0) return;
  auto& document = Documents()[port_ - 1];
  if (document) {
    port_ = 0;
    return;
  }
  document.emplace();
}

PrinterDocument::~PrinterDocument() {
  End();
}

bool PrinterDocument::End() {
  if (port_ == 0) return true;
  const int port = std::exchange(port_, 0);
  const OpenDocument document = std::move(*Documents()[port - 1]);
  Documents()[port - 1].reset();
  const SpoolTarget& target = Targets()[port - 1];
  if (!document.hasJob || !target.pdf) return true;
  return Deliver(port, target, document.language, document.bytes);
}

PrinterJob::~PrinterJob() {
  Close();
}

bool PrinterJob::Open(std::string_view portName) {
  return Open(portName, Language());
}

bool PrinterJob::Open(std::string_view portName, PrinterLanguage language) {
  Close();
  const int port = PortNumber(portName);
  if (port == 0) return false;
  const SpoolTarget target = Targets()[port - 1];
  failed_ = false;
  if (target.capture) {
    capture_ = target.capture;
    return true;
  }
  if (target.pdf) {
    if (target.command.empty() ? !FolderWritable(target.file) : !CommandFound(target.command[0]))
      return false;
    pdfPort_ = port;
    language_ = language;
    capture_ = std::make_shared<std::vector<std::uint8_t>>();
    return true;
  }
  if (target.command.empty()) {
    file_ = OpenForAppending(target.file);
    return file_ != nullptr;
  }
  const auto spawned = Spawn(target.command);
  if (!spawned) return false;
  file_ = spawned->stream;
  childPid_ = spawned->pid;
  return true;
}

bool PrinterJob::Write(std::string_view bytes) {
  if (capture_ != nullptr) {
    capture_->insert(capture_->end(), bytes.begin(), bytes.end());
    return true;
  }
  if (file_ == nullptr) return false;
  // The stream is buffered, so an error may show up only in a later write or in Close; once set,
  // failed_ makes the job's later writes return false too.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  return !failed_;
}

bool PrinterJob::Write(std::span<const unsigned char> bytes) {
  return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool PrinterJob::Close() {
  bool ok = !failed_;
  if (pdfPort_ != 0) ok = PrintPdf() && ok;
  capture_.reset();
  if (childPid_ > 0) {
    ok = Finish(file_, childPid_) && ok;
  } else if (file_ != nullptr) {
    ok = std::fclose(file_) == 0 && ok;
  }
  file_ = nullptr;
  childPid_ = -1;
  failed_ = false;
  return ok;
}

bool PrinterJob::PrintPdf() {
  const int port = std::exchange(pdfPort_, 0);
  auto& document = Documents()[port - 1];
  if (!document) return Deliver(port, Targets()[port - 1], language_, *capture_);
  if (!document->hasJob) document->language = language_;
  document->hasJob = true;
  document->bytes.insert(document->bytes.end(), capture_->begin(), capture_->end());
  return true;
}

}  // namespace vdx::platform
