#pragma once
// Targets that fail a writer midway (a full disk, a reader that goes away) and child
// processes to play them in, also as an ordinary user.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace vdx::platform {

// What run returns in a child process after prepare; nullopt when the child did not end
// normally (a signal killed it, or prepare failed).
inline std::optional<bool> InChild(const std::function<bool()>& prepare,
                                   const std::function<bool()>& run) {
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (!prepare()) _exit(2);
    _exit(run() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
    return std::nullopt;
  return WEXITSTATUS(status) == 1;
}

// What save returns in a child process whose files may not grow beyond a few bytes, as on
// a full disk, with the default handling of SIGXFSZ (which ends a process that writes
// beyond the limit); nullopt when the child did not end normally.
inline std::optional<bool> SavedWithTinyFileLimit(const std::function<bool()>& save) {
  return InChild(
      [] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{16, 16};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
      },
      save);
}

// The user "nobody", whom tests that run as root take for an ordinary user.
inline constexpr uid_t kNobody = 65534;

// What run returns in a child process of an ordinary user: nobody when the tests run as
// root, else the tests' own user.
inline std::optional<bool> AsOrdinaryUser(const std::function<bool()>& run) {
  return InChild([] { return geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0); },
                 run);
}

// The reader of a FIFO that takes one byte and goes away, as a printer switched off in the
// middle of a job. Invariant: until its end the FIFO has a writer of its own, so the reader
// sees no end before the first byte.
class LeavingReader {
 public:
  explicit LeavingReader(const std::filesystem::path& fifo)
      : reader_(open(fifo.c_str(), O_RDONLY | O_NONBLOCK)), writer_(open(fifo.c_str(), O_WRONLY)) {
    fcntl(reader_, F_SETFL, 0);
    thread_ = std::thread([this] {
      char byte = 0;
      EXPECT_EQ(read(reader_, &byte, 1), 1);
      close(reader_);
    });
  }
  // Without anything written, the reader then sees the end and the test fails, not hangs.
  ~LeavingReader() {
    close(writer_);
    thread_.join();
  }
  LeavingReader(const LeavingReader&) = delete;
  LeavingReader& operator=(const LeavingReader&) = delete;

 private:
  int reader_, writer_;
  std::thread thread_;
};

}  // namespace vdx::platform
