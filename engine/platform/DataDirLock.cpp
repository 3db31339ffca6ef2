#include "engine/platform/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// The pid the holder wrote into the file, or 0 when there is none yet.
long HolderPid(int fd) {
  char text[32] = {};
  ssize_t size = pread(fd, text, sizeof text - 1, 0);
  if (size <= 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(text, &end, 10);
  return end != text && pid > 0 ? pid : 0;
}

// Empties the file, so no one reads the pid of a copy that has let go.
bool Truncate(int fd) {
  return ftruncate(fd, 0) == 0;
}

std::string Describe(const std::string& what, int error) {
  return what + " (" + std::strerror(error) + ")";
}

}  // namespace

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
  Acquire(dir);
}

DataDirLock::~DataDirLock() {
  Release();
}

void DataDirLock::Acquire(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const std::filesystem::path path = dir / kFileName;
  const std::string unguarded = "; another copy of the game could use " + dir.string() + " too";
  // No following links and no waiting on a pipe someone put in its place.
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
  writable_ = fd_ >= 0;
  const int cause = errno;
  // A lock needs no write access: an existing file in a read-only dir still serves.
  if (fd_ < 0 && (cause == EACCES || cause == EROFS)) fd_ = open(path.c_str(), O_RDONLY | flags);
  if (fd_ < 0) {
    message_ = Describe("cannot lock " + path.string(), cause) + unguarded;
    return;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    message_ = "cannot lock " + path.string() + " (it is not a file)" + unguarded;
    Release();
    return;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int failure = errno;
    if (failure == EWOULDBLOCK) {
      const long pid = HolderPid(fd_);
      outcome_ = Outcome::Taken;
      message_ = "another copy of the game" +
                 (pid > 0 ? " (pid " + std::to_string(pid) + ")" : std::string()) + " is using " +
                 dir.string() + "; close it first";
    } else {
      message_ = Describe("cannot lock " + path.string(), failure) + unguarded;
    }
    close(fd_);
    fd_ = -1;
    return;
  }
  outcome_ = Outcome::Held;
  if (!writable_) return;
  // Without the pid the lock still holds; a second copy is refused all the same.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (Truncate(fd_) && pwrite(fd_, pid.data(), pid.size(), 0) < 0) Truncate(fd_);
}

void DataDirLock::Release() {
  if (fd_ < 0) return;
  // The file stays: removing it could let two later copies lock two different files.
  if (outcome_ == Outcome::Held && writable_) Truncate(fd_);
  close(fd_);
  fd_ = -1;
}

}  // namespace engine
