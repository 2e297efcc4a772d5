#pragma once
// Targets that fail a writer midway: a full disk, and a reader that goes away.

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

// What save returns in a child process whose files may not grow beyond a few bytes, as on
// a full disk; nullopt when the child did not end normally.
inline std::optional<bool> SavedWithTinyFileLimit(const std::function<bool()>& save) {
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails instead
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(save() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status) == 1;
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
