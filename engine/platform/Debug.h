#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogType { Log, Warning, Error };

struct LogLine {
  LogType type;
  std::string text;
};

// The engine console. Thread-safe: SDK continuations log from worker threads.
class Debug {
 public:
  static void Log(std::string_view message, const Object* context = nullptr);
  static void LogWarning(std::string_view message, const Object* context = nullptr);
  static void LogError(std::string_view message, const Object* context = nullptr);

  // The one switch that silences the console (release builds run silent).
  static void SetLogEnabled(bool enabled);
  static bool LogEnabled();

  // Whether lines also go to standard error (the app does, tests stay quiet).
  static void SetEcho(bool echo);

  // A monitor sees every line the game writes, also while the console is switched off, as a
  // debugger attached to the process would; the switch is about what reaches the device log.
  // Monitors run on the writing thread, under the console's lock, so they must not log.
  // Answers an id for RemoveMonitor.
  using Monitor = std::function<void(const LogLine&)>;
  static uint64_t AddMonitor(Monitor monitor);
  static void RemoveMonitor(uint64_t id);

  // The lines that got through the switch (the newest few thousand), for tests and the in-game
  // console.
  static std::vector<LogLine> Lines();
  // How many lines were ever written; never goes back, not even at ClearLines.
  static uint64_t LineCount();
  // The kept lines written after the first `cursor` lines; moves the cursor to LineCount().
  static std::vector<LogLine> LinesSince(uint64_t& cursor);
  static bool Contains(std::string_view fragment);
  static void ClearLines();

 private:
  static void Write(LogType type, std::string_view message, const Object* context);
};

}  // namespace engine
