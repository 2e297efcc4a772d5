#include "platform/files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>

namespace vdx::platform {

namespace fs = std::filesystem;

namespace {

#ifdef __EMSCRIPTEN__
// Emscripten starts a program with the whole creation mask set, which would give every
// saved file mode 000: the usual mask instead.
[[maybe_unused]] const mode_t kWebStartMask = ::umask(022);
#endif

// An open file descriptor. Invariant: owns fd_ (or holds -1) and closes it at its end,
// unless Close did so first.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // True when the close itself succeeded: some file systems report write errors only here.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A reader that goes away mid-way would end the program with SIGPIPE. Invariant: while
// this lives the signal is blocked, so the write fails with EPIPE; its end takes back the
// signal that write raised.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~PipeSignalHeld() {
    const timespec now{};
    while (sigtimedwait(&pipe_, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{}, old_{};
};

// Blocking again after an open that must not wait for the other end of a pipe.
bool MakeBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Where a chain of symbolic links ends; the path itself when it is no link. Nothing for a
// chain longer than the kernel follows (or a loop), whose last link a save would replace.
std::optional<fs::path> FollowLinks(fs::path path) {
  constexpr int kMaxLinks = 40;  // as the kernel allows
  std::error_code error;
  for (int i = 0; i < kMaxLinks && fs::is_symlink(fs::symlink_status(path, error)); ++i) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  if (fs::is_symlink(fs::symlink_status(path, error))) return std::nullopt;
  return path;
}

// The mode a new file gets from the process's file creation mask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// A device or a pipe: opened without waiting for a reader, so a pipe nobody reads fails
// at once.
bool WriteInPlace(const fs::path& path, std::span<const std::uint8_t> bytes) {
  Descriptor out(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  const PipeSignalHeld held;
  return out.Valid() && MakeBlocking(out.Get()) && WriteAll(out.Get(), bytes) && out.Close();
}

// A unique temporary file beside the target, written, flushed to the disk and given the
// mode, then renamed over the target; on any failure the target is untouched.
bool ReplaceRegular(const fs::path& path, mode_t mode, std::span<const std::uint8_t> bytes) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string name = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  Descriptor out(::mkostemp(name.data(), O_CLOEXEC));
  if (!out.Valid()) return false;
  const bool written = WriteAll(out.Get(), bytes) && ::fchmod(out.Get(), mode) == 0 &&
                       ::fsync(out.Get()) == 0 && out.Close();
  if (!written || ::rename(name.c_str(), path.c_str()) != 0) {
    ::unlink(name.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) ::fsync(dir.Get());
  return true;
}

}  // namespace

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path, std::size_t limit) {
  // Without O_NONBLOCK the open of a pipe would wait for a writer.
  Descriptor in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (!in.Valid() || ::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      !MakeBlocking(in.Get())) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[64 * 1024];
  while (bytes.size() < limit) {
    const ssize_t n = ::read(in.Get(), buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                       std::size_t maxSize) {
  // One byte more than allowed tells a file that is too large.
  auto bytes = ReadFileStart(path, maxSize < SIZE_MAX ? maxSize + 1 : maxSize);
  if (bytes && bytes->size() > maxSize) return std::nullopt;
  return bytes;
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  IgnoreFileSizeSignal();
  const std::optional<fs::path> followed = FollowLinks(path);
  if (!followed) return false;
  const fs::path& target = *followed;
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    return errno == ENOENT && ReplaceRegular(target, NewFileMode(), bytes);
  }
  // The rename would replace a file the user may not write, asking only the folder.
  if (S_ISREG(info.st_mode)) {
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 &&
           ReplaceRegular(target, info.st_mode & 07777, bytes);
  }
  if (S_ISDIR(info.st_mode)) return false;
  return WriteInPlace(target, bytes);
}

}  // namespace vdx::platform
