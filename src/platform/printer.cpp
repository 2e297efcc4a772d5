#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>

#include "platform/files.h"

extern char** environ;

namespace vdx::platform {

namespace {

std::array<SpoolTarget, 2>& Targets() {
  static std::array<SpoolTarget, 2> targets{SpoolTarget{"LPT1.PRN", {}},
                                            SpoolTarget{"LPT2.PRN", {}}};
  return targets;
}

// 1 or 2 for "LPT1"/"LPT2" in any case, with or without a trailing colon; 0 otherwise.
int PortNumber(std::string_view name) {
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

}  // namespace

void SetSpoolTarget(int port, SpoolTarget target) {
  if (port == 1 || port == 2) Targets()[port - 1] = std::move(target);
}

SpoolTarget GetSpoolTarget(int port) {
  return port == 1 || port == 2 ? Targets()[port - 1] : SpoolTarget{};
}

void ResetSpoolTargets() {
  Targets() = {SpoolTarget{"LPT1.PRN", {}}, SpoolTarget{"LPT2.PRN", {}}};
}

PrinterJob::~PrinterJob() {
  Close();
}

bool PrinterJob::Open(std::string_view portName) {
  Close();
  const int port = PortNumber(portName);
  if (port == 0) return false;
  const SpoolTarget target = Targets()[port - 1];
  failed_ = false;
  if (target.capture) {
    capture_ = target.capture;
    return true;
  }
  if (target.command.empty()) {
    file_ = OpenForAppending(target.file);
    return file_ != nullptr;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  std::vector<char*> argv;
  for (const auto& arg : target.command) argv.push_back(const_cast<char*>(arg.c_str()));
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
    return false;
  }
  childPid_ = pid;
  file_ = fdopen(fds[1], "wb");
  if (file_ == nullptr) {
    close(fds[1]);
    Close();
    return false;
  }
  return true;
}

bool PrinterJob::Write(std::string_view bytes) {
  if (capture_ != nullptr) {
    capture_->insert(capture_->end(), bytes.begin(), bytes.end());
    return true;
  }
  if (file_ == nullptr) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  return !failed_;
}

bool PrinterJob::Write(std::span<const unsigned char> bytes) {
  return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool PrinterJob::Close() {
  bool ok = !failed_;
  capture_.reset();
  if (file_ != nullptr) {
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
  }
  if (childPid_ > 0) {
    int status = 0;
    ok = waitpid(childPid_, &status, 0) == childPid_ && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0 && ok;
    childPid_ = -1;
  }
  failed_ = false;
  return ok;
}

}  // namespace vdx::platform
