#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/AutoplayOptions.h"
#include "tests/sdk/TempDataDir.h"

namespace autoplaytest {

// A phone without a network: no ads, so the run is short and the same on every machine.
inline constexpr const char* kOfflineSettings = R"({"networkReachability": "none"})";

// The main mode's first `levels` levels on a fresh data dir.
inline app::AutoplayOptions MainRun(int levels, int32_t seed,
                                    const sdk::testing::TempDataDir& dir) {
  app::AutoplayOptions options;
  options.mode = app::AutoplayOptions::Mode::Main;
  options.levels = levels;
  options.seed = seed;
  options.dataDir = dir.path().string();
  return options;
}

// The index of the first event line naming `name`, or -1.
inline long EventAt(const std::vector<std::string>& lines, const std::string& name) {
  const auto found = std::find_if(lines.begin(), lines.end(), [&name](const std::string& line) {
    return line.ends_with(" " + name);
  });
  return found == lines.end() ? -1 : found - lines.begin();
}

}  // namespace autoplaytest
