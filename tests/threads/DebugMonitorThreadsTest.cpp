#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Debug.h"

namespace {

// Worker threads write while the console is off: the monitor sees every line, the device log
// none, and removing the monitor meanwhile races nothing.
TEST(DebugMonitorThreads, AMonitorSeesEveryLineFromEveryThreadWhileTheConsoleIsOff) {
  engine::Debug::SetLogEnabled(false);
  const uint64_t kept = engine::Debug::LineCount();
  std::atomic<int> seen{0};
  const uint64_t counting = engine::Debug::AddMonitor([&seen](const engine::LogLine&) { ++seen; });
  const uint64_t passing = engine::Debug::AddMonitor([](const engine::LogLine&) {});
  constexpr int kThreads = 4;
  constexpr int kLines = 500;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) engine::Debug::Log("worker " + std::to_string(t));
    });
  engine::Debug::RemoveMonitor(passing);
  for (auto& writer : writers) writer.join();
  engine::Debug::RemoveMonitor(counting);
  engine::Debug::Log("after");
  EXPECT_EQ(seen.load(), kThreads * kLines);
  EXPECT_EQ(engine::Debug::LineCount(), kept);
  engine::Debug::SetLogEnabled(true);
}

}  // namespace
