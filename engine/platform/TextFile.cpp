#include "engine/platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

TextFile::Result Failure(TextFile::Status status, std::string fault) {
  TextFile::Result result;
  result.status = status;
  result.fault = std::move(fault);
  return result;
}

std::string SizeText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

TextFile::Result TooLarge(std::size_t limit) {
  return Failure(TextFile::Status::TooLarge, "is larger than " + SizeText(limit));
}

}  // namespace

TextFile::Result TextFile::Read(const std::filesystem::path& path, std::size_t limit) {
  // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    if (errno == ENOENT) return Failure(Status::Missing, "does not exist");
    return Failure(Status::Unreadable, std::string("cannot be opened: ") + std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0)
    return Failure(Status::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Failure(Status::NotAFile, "is not a regular file");
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > limit) return TooLarge(limit);

  Result result;
  result.text.reserve(static_cast<std::size_t>(info.st_size));
  // Read to the end rather than to the size seen, so a file still growing is caught too.
  char buffer[16 * 1024];
  while (true) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      return Failure(Status::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
    if (got == 0) break;
    if (result.text.size() + static_cast<std::size_t>(got) > limit) return TooLarge(limit);
    result.text.append(buffer, static_cast<std::size_t>(got));
  }
  result.status = Status::Read;
  return result;
}

}  // namespace engine
