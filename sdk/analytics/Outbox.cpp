#include "sdk/analytics/Outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"

namespace sdk::analytics {
namespace {

using Path = std::filesystem::path;

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// An open outbox. Devices (/dev/null) are written as they are, never checked nor trimmed.
struct Opened {
  int fd = -1;
  bool regular = false;
  std::size_t size = 0;
  Path path;  // as opened
  dev_t device = 0;
  ino_t inode = 0;

  Opened() = default;
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  ~Opened() { Close(); }
  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// Non-blocking, so a pipe in the outbox's place fails at once instead of holding the game.
bool Open(const Path& file, Opened& out, std::string& fault) {
  out.Close();
  out.path = file;
  out.fd =
      open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (out.fd < 0) {
    fault = ErrnoText(errno);
    return false;
  }
  struct stat info {};
  if (fstat(out.fd, &info) != 0) {
    fault = ErrnoText(errno);
    return false;
  }
  // A pipe whose reader goes away would end the game with a signal.
  if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
    fault = "it is neither a regular file nor a device";
    return false;
  }
  out.regular = S_ISREG(info.st_mode);
  out.size = static_cast<std::size_t>(info.st_size);
  out.device = info.st_dev;
  out.inode = info.st_ino;
  return true;
}

// The outbox left open by the last event, while its name still leads to the same file (nothing
// moved, replaced or removed it meanwhile); otherwise opened again. An open and a close for
// every event cost more than the event's own write.
bool Reopen(const Path& file, Opened& out, std::string& fault) {
  struct stat info {};
  if (out.fd >= 0 && out.path == file && stat(file.c_str(), &info) == 0 &&
      info.st_dev == out.device && info.st_ino == out.inode) {
    out.size = static_cast<std::size_t>(info.st_size);
    return true;
  }
  return Open(file, out, fault);
}

struct State {
  std::mutex mutex;
  Outbox::Limits limits;
  std::deque<std::string> held;
  // The file whose end was checked for a half-written line in this run.
  Path checked;
  // A write failed and none has succeeded since: one warning for the whole spell.
  bool failing = false;
  bool dropping = false;
  Opened out;
};

State& state() {
  static State s;
  return s;
}

bool ReadRange(const Path& file, std::size_t offset, std::size_t length, std::string& text,
               std::string& fault) {
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    fault = ErrnoText(errno);
    return false;
  }
  text.assign(length, '\0');
  std::size_t got = 0;
  int error = 0;
  while (got < length) {
    const ssize_t n = pread(fd, text.data() + got, length - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  if (got == length) return true;
  fault = error ? ErrnoText(error) : "it shrank while being read";
  return false;
}

// Where the last whole line ends: 0 when there is none.
bool EndOfLastLine(const Path& file, std::size_t size, std::size_t& end, std::string& fault) {
  constexpr std::size_t kChunk = 64 * 1024;
  std::string chunk;
  for (std::size_t to = size; to > 0;) {
    const std::size_t from = to > kChunk ? to - kChunk : 0;
    if (!ReadRange(file, from, to - from, chunk, fault)) return false;
    const std::size_t newline = chunk.rfind('\n');
    if (newline != std::string::npos) {
      end = from + newline + 1;
      return true;
    }
    to = from;
  }
  end = 0;
  return true;
}

// A crash half-way through a line (in an earlier run, or an older build) leaves it without its
// newline; the next line would be glued to it, so it is cut off.
bool CutTornTail(const Path& file, Opened& out, std::string& fault) {
  if (out.size == 0) return true;
  std::size_t end = 0;
  if (!EndOfLastLine(file, out.size, end, fault)) return false;
  if (end == out.size) return true;
  if (ftruncate(out.fd, static_cast<off_t>(end)) != 0) {
    fault = ErrnoText(errno);
    return false;
  }
  engine::Debug::LogWarning("Analytics: the outbox " + file.string() + " ended in a half-written " +
                            "line (" + std::to_string(out.size - end) +
                            " bytes, from an earlier run); it is cut off");
  out.size = end;
  return true;
}

bool IsEventLine(std::string_view line) {
  return nlohmann::json::parse(line, nullptr, false).is_object();
}

// The whole, readable lines of `text`, which starts at the beginning of a line.
std::string WholeLines(std::string_view text, std::size_t& damaged) {
  std::string kept;
  kept.reserve(text.size());
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos) {
      ++damaged;
      break;
    }
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    if (!IsEventLine(line)) {
      ++damaged;
      continue;
    }
    kept.append(line);
    kept += '\n';
  }
  return kept;
}

// Keeps the newest lines, through a temporary file and a rename, so a crash during the trim
// leaves the old file whole. Only the kept tail is read, however large the file has grown.
bool Trim(const State& s, const Path& file, Opened& out, std::string& fault) {
  const std::size_t keep = std::min(out.size, s.limits.keptBytes);
  const std::size_t start = out.size - keep;
  // One byte before the start tells whether the start is the beginning of a line.
  const std::size_t from = start > 0 ? start - 1 : 0;
  std::string tail;
  if (!ReadRange(file, from, out.size - from, tail, fault)) return false;
  std::string_view view = tail;
  if (start > 0) {
    const std::size_t newline = view.find('\n');
    view.remove_prefix(newline == std::string_view::npos ? view.size() : newline + 1);
  }
  std::size_t damaged = 0;
  const std::string kept = WholeLines(view, damaged);
  std::string why;
  if (!engine::AtomicFile::Write(file, kept, why)) {
    fault = "cannot trim it: " + why;
    return false;
  }
  std::string warning = "Analytics: the outbox " + file.string() + " reached " +
                        std::to_string(s.limits.fileBytes) +
                        " bytes; its oldest events are dropped and the newest " +
                        std::to_string(kept.size()) + " bytes kept";
  if (damaged > 0) warning += " (" + std::to_string(damaged) + " damaged line(s) left out)";
  engine::Debug::LogWarning(warning);
  return Open(file, out, fault);
}

std::size_t HeldBytes(const State& s) {
  std::size_t bytes = 0;
  for (const auto& line : s.held) bytes += line.size() + 1;
  return bytes;
}

// Makes room for the held lines: the end is checked once per file and run, and a file that would
// grow past its bound is trimmed first.
bool Prepare(State& s, const Path& file, Opened& out, std::string& fault) {
  if (!out.regular) return true;
  if (out.size + HeldBytes(s) > s.limits.fileBytes) {
    if (!Trim(s, file, out, fault)) return false;
  } else if (s.checked != file && !CutTornTail(file, out, fault)) {
    return false;
  }
  s.checked = file;
  return true;
}

// Writes one line whole; a line that got only part of the way in is cut off again.
bool WriteLine(State& s, Opened& out, const std::string& line, std::string& fault) {
  const std::string text = line + '\n';
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(out.fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fault = ErrnoText(errno);
      if (written > 0 && out.regular && ftruncate(out.fd, static_cast<off_t>(out.size)) != 0)
        s.checked.clear();  // the end is looked at again before the next write
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  out.size += text.size();
  return true;
}

void Failed(State& s, const Path& file, const std::string& fault) {
  if (s.failing) return;
  s.failing = true;
  engine::Debug::LogWarning("Analytics: cannot write the outbox " + file.string() + " (" + fault +
                            "); the newest " + std::to_string(s.limits.heldLines) +
                            " events are held in memory until it can be written");
}

// Drops the oldest held lines past the bound (the newest line always stays).
void Bound(State& s, const Path& file) {
  const std::size_t bound = std::max<std::size_t>(1, s.limits.heldLines);
  if (s.held.size() <= bound) return;
  s.held.erase(s.held.begin(), s.held.end() - static_cast<std::ptrdiff_t>(bound));
  if (s.dropping) return;
  s.dropping = true;
  engine::Debug::LogWarning("Analytics: the outbox " + file.string() +
                            " still cannot be written; the oldest held events are dropped");
}

void Flush(State& s, const Path& file) {
  Opened& out = s.out;
  std::string fault;
  if (!Reopen(file, out, fault) || !Prepare(s, file, out, fault)) {
    out.Close();
    Failed(s, file, fault);
    return;
  }
  while (!s.held.empty()) {
    if (!WriteLine(s, out, s.held.front(), fault)) {
      out.Close();
      Failed(s, file, fault);
      return;
    }
    s.held.pop_front();
  }
  if (!s.failing) return;
  s.failing = false;
  s.dropping = false;
  engine::Debug::Log("Analytics: the outbox " + file.string() + " is written again");
}

}  // namespace

void Outbox::Append(const std::string& jsonLine) {
  const Path file = engine::Settings::Current().AnalyticsOutboxFile();
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.held.push_back(jsonLine);
  Flush(s, file);
  Bound(s, file);
}

void Outbox::Reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.limits = {};
  s.held.clear();
  s.checked.clear();
  s.failing = false;
  s.dropping = false;
  s.out.Close();
}

void Outbox::SetLimits(const Limits& limits) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.limits = limits;
}

std::size_t Outbox::held() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.held.size();
}

}  // namespace sdk::analytics
