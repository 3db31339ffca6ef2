#include "engine/platform/Debug.h"

#include <atomic>
#include <cstdio>

#include "engine/core/Object.h"

namespace engine {
namespace {

struct Console {
  std::mutex mutex;
  std::vector<LogLine> lines;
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
  return console().lines;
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
  console().lines.clear();
}

void Debug::Write(LogType type, std::string_view message, const Object* context) {
  Console& c = console();
  if (!c.enabled) return;
  std::string text(message);
  std::string where = context ? " (" + context->name() + ")" : "";
  std::lock_guard lock(c.mutex);
  if (c.echo) std::fprintf(stderr, "%s%s%s\n", prefix(type), text.c_str(), where.c_str());
  c.lines.push_back({type, std::move(text)});
}

}  // namespace engine
