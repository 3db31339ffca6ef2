#pragma once

#include <string>

namespace engine {

// What the simulated device reports about itself. Memory comes from settings unless a test sets it.
class SystemInfo {
 public:
  // Megabytes.
  static int systemMemorySize();
  static void SetSystemMemorySize(int megabytes);
  static std::string deviceModel();
  static std::string operatingSystem();
  static void Reset();
};

}  // namespace engine
