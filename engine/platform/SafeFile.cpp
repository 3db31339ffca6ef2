/*
 * Reads bounded files into memory and renames damaged ones out of the way. Read opens the path,
 * leaves the checks and the copying to ReadOpen, and closes the descriptor itself; a failed system
 * call comes back as a status with a text for a warning. MoveAside works on paths alone and keeps
 * the earlier damaged copies.
 */
#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

SafeRead Fail(SafeReadStatus status, std::string fault) {
  return {status, {}, std::move(fault)};
}

// Reads at most maxBytes + 1 bytes, so a file that grew since fstat is still caught as too large.
SafeRead ReadOpen(int fd, std::size_t maxBytes) {
  struct stat info {};
  // Asks the open descriptor, not the path, so the checks describe the very file that is read,
  // even if the name is pointed elsewhere meanwhile.
  if (fstat(fd, &info) != 0) return Fail(SafeReadStatus::Unreadable, ErrnoText(errno));
  if (!S_ISREG(info.st_mode)) return Fail(SafeReadStatus::NotRegular, KindOf(info.st_mode));
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<std::size_t>(info.st_size) > maxBytes)
    return Fail(SafeReadStatus::TooLarge, tooLarge);
  std::string text(maxBytes + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(SafeReadStatus::Unreadable, ErrnoText(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // With maxBytes 10 the buffer holds 11: a file of 10 ends with got at 10 and passes, one that
  // grew to 12 stops at 11 and is refused.
  if (got > maxBytes) return Fail(SafeReadStatus::TooLarge, tooLarge);
  text.resize(got);
  return {SafeReadStatus::Ok, std::move(text), {}};
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  // Links are not followed, so a dangling link still counts as a taken name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

SafeRead SafeFile::Read(const std::filesystem::path& file, std::size_t maxBytes) {
  // Non-blocking, so a named pipe with no writer answers at once instead of holding the caller.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) return {};
    return Fail(SafeReadStatus::Unreadable, ErrnoText(error));
  }
  SafeRead read = ReadOpen(fd, maxBytes);
  close(fd);
  return read;
}

bool SafeFile::MoveAside(const std::filesystem::path& file, std::filesystem::path& target,
                         std::string& fault) {
  constexpr int kCopies = 100;
  int n = 0;
  // Tries .corrupt, then .corrupt.1 up to .corrupt.99; a rename onto a taken name would replace
  // the copy kept there.
  for (; n < kCopies; ++n) {
    target = file.string() + (n == 0 ? ".corrupt" : ".corrupt." + std::to_string(n));
    if (!Exists(target)) break;
  }
  if (n == kCopies) {
    fault = std::to_string(kCopies) + " damaged copies are kept already";
    return false;
  }
  std::error_code error;
  std::filesystem::rename(file, target, error);
  if (!error) return true;
  fault = error.message();
  return false;
}

}  // namespace engine
