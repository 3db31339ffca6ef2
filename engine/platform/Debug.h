#pragma once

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

  // Every line that got through the switch, for tests and the in-game console.
  static std::vector<LogLine> Lines();
  static bool Contains(std::string_view fragment);
  static void ClearLines();

 private:
  static void Write(LogType type, std::string_view message, const Object* context);
};

}  // namespace engine
