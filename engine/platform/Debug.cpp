/*
 * Funnels every message through one write path, which hands it to the monitors, optionally echoes
 * it to standard error and keeps it in a bounded queue. One process-wide console holds the state:
 * its mutex guards the queue, the running total and the monitor list, while the flags are atomics
 * that can be read without it. Readers get copies, so they hold no lock while using the lines.
 */
#include "engine/platform/Debug.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <utility>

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
  std::vector<std::pair<uint64_t, Debug::Monitor>> monitors;
  uint64_t lastMonitorId = 0;
  // Mirrors whether the monitor list is non-empty, so a silenced write can return without locking.
  std::atomic<bool> monitored{false};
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
  // The total minus the kept count numbers the oldest kept line. With 5003 written and 5000 kept
  // that is 3, so a cursor of 1 starts at 3 and misses two dropped lines. The cursor must not
  // exceed the total.
  const uint64_t firstKept = c.total - c.lines.size();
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
  // The total stays, so cursors handed out earlier remain valid.
  console().lines.clear();
}

uint64_t Debug::AddMonitor(Monitor monitor) {
  Console& c = console();
  std::lock_guard lock(c.mutex);
  // Ids start at 1 and are not reused.
  c.monitors.emplace_back(++c.lastMonitorId, std::move(monitor));
  c.monitored = true;
  return c.lastMonitorId;
}

void Debug::RemoveMonitor(uint64_t id) {
  Console& c = console();
  std::lock_guard lock(c.mutex);
  std::erase_if(c.monitors, [id](const auto& entry) { return entry.first == id; });
  c.monitored = !c.monitors.empty();
}

void Debug::Write(LogType type, std::string_view message, const Object* context) {
  Console& c = console();
  const bool enabled = c.enabled;
  if (!enabled && !c.monitored) return;
  std::string text(message);
  // Only the echo shows the context's name; monitors and kept lines get the bare text.
  std::string where = enabled && context ? " (" + context->name() + ")" : "";
  std::lock_guard lock(c.mutex);
  if (!c.monitors.empty()) {
    const LogLine line{type, text};
    // The mutex is not recursive, so a monitor must not call the line readers or RemoveMonitor
    // either.
    for (const auto& entry : c.monitors) entry.second(line);
  }
  if (!enabled) return;
  if (c.echo) std::fprintf(stderr, "%s%s%s\n", prefix(type), text.c_str(), where.c_str());
  c.lines.push_back({type, std::move(text)});
  ++c.total;
  if (c.lines.size() > kKeptLines) c.lines.pop_front();
}

}  // namespace engine
