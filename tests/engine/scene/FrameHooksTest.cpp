/*
 * Checks when changes to the frame hook list take effect. Hooks are added under a phase and a
 * string key and append to a shared log when run, either by a stepped frame or by calling Run
 * directly. The hook list is reached through static calls and outlasts a test, so the keys used
 * must be removed afterwards.
 */
#include "engine/scene/FrameHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Stepper.h"

namespace {

using engine::FrameHooks;
using engine::FramePhase;

// Each frame runs the phase's hooks as they stood when the phase began, however the hooks
// change the list meanwhile; the next frame sees the changes.
class FrameHooksTest : public ::testing::Test {
 protected:
  // The hooks capture the fixture, so one left behind would run later with a dangling pointer.
  // Keys a test did not add are removed too.
  void TearDown() override {
    for (const char* key : {"test.a", "test.b", "test.c"}) FrameHooks::Remove(key);
  }
  engine::testing::Stepper stepper;
  std::vector<std::string> ran;
};

TEST_F(FrameHooksTest, AFrameRunsTheHooksAsTheyStoodWhenThePhaseBegan) {
  FrameHooks::Add(FramePhase::EndOfFrame, "test.a", [this] {
    ran.push_back("a");
    // This runs again in each later frame, yet c still runs once a frame: adding under a key in
    // use replaces the hook.
    FrameHooks::Add(FramePhase::EndOfFrame, "test.c", [this] { ran.push_back("c"); });
    FrameHooks::Remove("test.b");
  });
  FrameHooks::Add(FramePhase::EndOfFrame, "test.b", [this] { ran.push_back("b"); });
  stepper.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"})) << "b was removed after the phase began";

  ran.clear();
  stepper.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"})) << "c was added, b is gone";

  ran.clear();
  stepper.Step(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "c", "a", "c"})) << "unchanged: once a frame each";
}

TEST_F(FrameHooksTest, AReplacedHookRunsItsNewFunctionFromTheNextFrame) {
  FrameHooks::Add(FramePhase::EndOfFrame, "test.a", [this] {
    ran.push_back("old");
    FrameHooks::Add(FramePhase::EndOfFrame, "test.a", [this] { ran.push_back("new"); });
  });
  stepper.Step(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"old", "new", "new"}));
}

TEST_F(FrameHooksTest, AHookThatRunsItsOwnPhaseSeesTheListAsItIsThen) {
  // Stops the recursion: the nested run calls this same hook again, which then returns early.
  bool inside = false;
  FrameHooks::Add(FramePhase::Tweens, "test.a", [&] {
    ran.push_back(inside ? "inner a" : "a");
    if (inside) return;
    inside = true;
    FrameHooks::Add(FramePhase::Tweens, "test.b", [this] { ran.push_back("b"); });
    FrameHooks::Run(FramePhase::Tweens);
    inside = false;
  });
  FrameHooks::Run(FramePhase::Tweens);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "inner a", "b"}))
      << "the nested run took b, the outer one had begun without it";
  ran.clear();
  // The hook refers to the local flag, so it must go before the test returns.
  FrameHooks::Remove("test.a");
  FrameHooks::Run(FramePhase::Tweens);
  EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
}

}  // namespace
