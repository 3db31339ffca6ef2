#pragma once

#include <string>
#include <vector>

namespace engine {

// The render-quality level. The render stand-ins read it; tests read what was asked for.
class QualitySettings {
 public:
  // A level outside names() gets a warning and changes nothing.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static int GetQualityLevel();
  static const std::vector<std::string>& names();
  // Every level asked for, in order, refused ones included.
  static std::vector<int> RequestedLevels();
  static void Reset();
};

}  // namespace engine
