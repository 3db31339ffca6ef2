/*
 * Feeds lines to the engine's log and checks which of them the console shows. The console keeps
 * its own limited list, which picks up new log lines when a frame is stepped, so the tests step
 * between logging and looking.
 */
#include "packages/logconsole/LogConsole.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"

namespace {

using logconsole::LogConsole;

class LogConsoleTest : public ::testing::Test {
 protected:
  LogConsole& Open(size_t maxLines) {
    auto& go = engine::GameObject::Create("Console");
    // The object stays inactive while the component is added, so maxLines is set before the
    // console first becomes active.
    go.SetActive(false);
    auto& console = go.AddComponent<LogConsole>();
    console.maxLines = maxLines;
    go.SetActive(true);
    return console;
  }
  engine::testing::Stepper stepper{0.02};
};

TEST_F(LogConsoleTest, ShowsTheLatestLinesAndKeepsUpWithinTheFrame) {
  for (int i = 0; i < 5; ++i) engine::Debug::Log("early " + std::to_string(i));
  LogConsole& console = Open(3);
  ASSERT_EQ(console.lines().size(), 3u);
  // Five lines against a limit of 3 leave "early 2" to "early 4".
  EXPECT_EQ(console.lines().front().text, "early 2");

  engine::Debug::LogWarning("careful");
  stepper.Step();
  ASSERT_EQ(console.lines().size(), 3u);
  EXPECT_EQ(console.lines().back().text, "careful");
  EXPECT_EQ(console.lines().back().type, engine::LogType::Warning);
  EXPECT_TRUE(console.visible);
}

TEST_F(LogConsoleTest, ClearEmptiesOnlyTheConsoleAndAClearedLogStartsOver) {
  engine::Debug::Log("one");
  LogConsole& console = Open(10);
  console.Clear();
  EXPECT_TRUE(console.lines().empty());
  EXPECT_TRUE(engine::Debug::Contains("one"));
  engine::Debug::Log("two");
  stepper.Step();
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines().front().text, "two");

  // The log now restarts from empty, so a reading position kept from before would miss "three".
  engine::Debug::ClearLines();
  engine::Debug::Log("three");
  stepper.Step();
  EXPECT_EQ(console.lines().back().text, "three");
  console.Toggle();
  EXPECT_FALSE(console.visible);
}

}  // namespace
