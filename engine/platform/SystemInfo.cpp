/*
 * Answers the simulated device's memory size from an atomic override when one is set, else from
 * the settings in force, and its model and system from fixed texts.
 */
#include "engine/platform/SystemInfo.h"

#include <atomic>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

// 0: no override, the settings decide.
std::atomic<int> memoryOverride{0};

}  // namespace

int SystemInfo::systemMemorySize() {
  // Loaded once into a local, so the test and the returned value agree even if another thread
  // resets the override between them.
  int megabytes = memoryOverride;
  return megabytes > 0 ? megabytes : Settings::Current().deviceMemoryMB;
}

void SystemInfo::SetSystemMemorySize(int megabytes) {
  if (megabytes <= 0) {
    Debug::LogWarning("SystemInfo: memory size must be above 0 MB; ignored");
    return;
  }
  memoryOverride = megabytes;
}

std::string SystemInfo::deviceModel() {
  return "Cockpit Drive Simulator";
}

std::string SystemInfo::operatingSystem() {
  return "Android OS 13 / API-33 (simulated)";
}

void SystemInfo::Reset() {
  memoryOverride = 0;
}

}  // namespace engine
