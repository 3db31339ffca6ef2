/*
 * Filters the console's stored lines down to warnings, for tests to inspect or count.
 */
#include "engine/testing/LogLines.h"

#include "engine/platform/Debug.h"

namespace engine::testing {

std::vector<std::string> Warnings(std::string_view fragment) {
  std::vector<std::string> out;
  // An empty fragment is found in any text, so it keeps every warning.
  for (const auto& line : Debug::Lines())
    if (line.type == LogType::Warning && line.text.find(fragment) != std::string::npos)
      out.push_back(line.text);
  return out;
}

int WarningCount(std::string_view fragment) {
  return static_cast<int>(Warnings(fragment).size());
}

}  // namespace engine::testing
