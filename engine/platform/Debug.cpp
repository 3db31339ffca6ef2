/*
 * Collects log lines from any thread in one bounded queue. The three public log calls pass through
 * Write, which drops the line if the switch is off, echoes it if asked, then stores and counts it.
 * The running total outlives dropped and cleared lines, and LinesSince uses it to turn a reader's
 * cursor into a queue position.
 */
#include "engine/platform/Debug.h"

#include <atomic>
#include <cstdio>
#include <deque>

#include "engine/core/Object.h"

namespace engine {
namespace {

// A long run must not grow the log without end.
constexpr size_t kKeptLines = 5000;

struct Console {
  std::mutex mutex;
  std::deque<LogLine> lines;
  uint64_t total = 0;
  std::atomic<bool> enabled{true};
  std::atomic<bool> echo{false};
};

Console& console() {
  static Console c;
  return c;
}

const char* prefix(LogType type) {
  switch (type) {
    case LogType::Warning:
      return "warning: ";
    case LogType::Error:
      return "error: ";
    default:
      return "";
  }
}

}  // namespace

void Debug::Log(std::string_view message, const Object* context) {
  Write(LogType::Log, message, context);
}
void Debug::LogWarning(std::string_view message, const Object* context) {
  Write(LogType::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Object* context) {
  Write(LogType::Error, message, context);
}

void Debug::SetLogEnabled(bool enabled) {
  console().enabled = enabled;
}
bool Debug::LogEnabled() {
  return console().enabled;
}
void Debug::SetEcho(bool echo) {
  console().echo = echo;
}

std::vector<LogLine> Debug::Lines() {
  std::lock_guard lock(console().mutex);
  return {console().lines.begin(), console().lines.end()};
}

uint64_t Debug::LineCount() {
  std::lock_guard lock(console().mutex);
  return console().total;
}

std::vector<LogLine> Debug::LinesSince(uint64_t& cursor) {
  Console& c = console();
  std::lock_guard lock(c.mutex);
  const uint64_t firstKept = c.total - c.lines.size();
  // A cursor that lags behind the kept lines is moved up to the oldest one. With 5003 lines
  // written and 5000 kept, firstKept is 3, so a cursor of 1 yields the whole queue. The cursor
  // must not exceed the total, or the start would lie past the end.
  const uint64_t from = std::max(cursor, firstKept);
  cursor = c.total;
  return {c.lines.begin() + static_cast<std::ptrdiff_t>(from - firstKept), c.lines.end()};
}

bool Debug::Contains(std::string_view fragment) {
  std::lock_guard lock(console().mutex);
  for (const auto& line : console().lines) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Debug::ClearLines() {
  std::lock_guard lock(console().mutex);
  // The total stays as it is, so cursors held by readers remain valid.
  console().lines.clear();
}

void Debug::Write(LogType type, std::string_view message, const Object* context) {
  Console& c = console();
  if (!c.enabled) return;
  std::string text(message);
  std::string where = context ? " (" + context->name() + ")" : "";
  std::lock_guard lock(c.mutex);
  // The context name goes only to the echo, not into the kept line. Echoing has to come before the
  // push, which moves the text away.
  if (c.echo) std::fprintf(stderr, "%s%s%s\n", prefix(type), text.c_str(), where.c_str());
  c.lines.push_back({type, std::move(text)});
  ++c.total;
  // One removal is enough, because each call adds a single line under the lock.
  if (c.lines.size() > kKeptLines) c.lines.pop_front();
}

}  // namespace engine
