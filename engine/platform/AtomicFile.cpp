#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

bool WriteAll(int fd, std::string_view text, std::string& fault) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fault = ErrnoText(errno);
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file that a write lands in: a link's target, so the link itself is kept.
bool Resolve(const std::filesystem::path& file, std::filesystem::path& target, std::string& fault) {
  std::error_code error;
  target = file;
  if (std::filesystem::is_symlink(file, error)) {
    target = std::filesystem::weakly_canonical(file, error);
    if (error) {
      fault = error.message();
      return false;
    }
  }
  struct stat info {};
  if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    fault = "it is not a regular file";
    return false;
  }
  return true;
}

// Writes the temporary file beside `target` and flushes it; false leaves no temporary behind.
bool WriteTemporary(const std::filesystem::path& target, std::string_view text,
                    std::string& temporary, std::string& fault) {
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  temporary = (dir / (target.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    fault = ErrnoText(errno);
    return false;
  }
  // The replacement keeps the old file's permissions; a new one is the player's alone.
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
  bool ok = WriteAll(fd, text, fault);
  if (ok && fsync(fd) != 0) {
    fault = ErrnoText(errno);
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    fault = ErrnoText(errno);
    ok = false;
  }
  if (!ok) unlink(temporary.c_str());
  return ok;
}

// The rename is only durable once the dir's entry is on the disk too. A file system that cannot
// sync a dir (some refuse) has still done the rename, so that is no failure.
void SyncDir(const std::filesystem::path& target) {
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view text,
                       std::string& fault) {
  std::filesystem::path target;
  if (!Resolve(file, target, fault)) return false;
  std::string temporary;
  if (!WriteTemporary(target, text, temporary, fault)) return false;
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    fault = ErrnoText(errno);
    unlink(temporary.c_str());
    return false;
  }
  SyncDir(target);
  return true;
}

}  // namespace engine
