/*
 * Checks how coroutines and invokes owned by a behaviour start, wait, resume and end. A routine
 * runs at once up to its first wait; after that the Stepper's frames resume it until it returns,
 * is stopped, or its object is hidden or destroyed. Runner's routines log the frame number at
 * which they reach a point, and the ordering tests collect names in a shared list instead. Frame
 * numbers start at 0, before the first step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"

namespace {

using engine::GameObject;
using engine::Routine;

class Runner : public engine::Behaviour {
 public:
  std::vector<std::string> log;
  // Gives the frame of the first entry with this name, or -1 if it was not reached. Matching with
  // the @ included keeps a name from matching a longer one that starts the same.
  int frameOf(const std::string& what) const {
    for (auto& l : log)
      if (l.starts_with(what + "@")) return std::stoi(l.substr(what.size() + 1));
    return -1;
  }
  void Mark(const std::string& what) {
    log.push_back(what + "@" + std::to_string(engine::Time::frameCount()));
  }

  Routine ZeroWait() {
    Mark("begin");
    co_await engine::WaitForSeconds(0.0f);
    Mark("after");
  }
  // Has no end of its own, so it shows whether something else ended it.
  Routine ForeverFrames() {
    for (;;) {
      Mark("tick");
      co_await engine::NextFrame{};
    }
  }
  // The condition reads the flag through the pointer at later frames, so the flag must outlive the
  // routine.
  Routine Until(bool* flag) {
    co_await engine::WaitUntil([flag] { return *flag; });
    Mark("until");
  }
  Routine GameSeconds(float s) {
    co_await engine::WaitForSeconds(s);
    Mark("game");
  }
  Routine RealSeconds(float s) {
    co_await engine::WaitForSecondsRealtime(s);
    Mark("real");
  }
  Routine Inner() {
    Mark("inner-begin");
    co_await engine::NextFrame{};
    Mark("inner-end");
  }
  // Waits on another routine: its own mark comes after both of the inner one's.
  Routine Outer() {
    co_await Inner();
    Mark("outer-end");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Each frame is 0.02 s, the figure behind the frame counts below. Members are initialised in
  // order, so the stepper exists before the object is created.
  engine::testing::Stepper stepper{0.02};
  Runner& runner = GameObject::Create("Runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, BodyRunsAtOnceUpToItsFirstWaitAndAZeroWaitCostsOneFrame) {
  // Moves to frame 1, so that begin at 1 and after at 2 cannot be confused with a count of zero.
  stepper.Step();
  auto handle = runner.StartCoroutine(runner.ZeroWait());
  EXPECT_EQ(runner.frameOf("begin"), 1);
  EXPECT_EQ(runner.frameOf("after"), -1);
  EXPECT_TRUE(handle.running());
  stepper.Step();
  EXPECT_EQ(runner.frameOf("after"), 2);
  EXPECT_FALSE(handle.running());
  EXPECT_FALSE(handle.empty()) << "a handle stays non-empty after its routine ended";
}

TEST_F(RoutineTest, AConditionThatAlreadyHoldsGoesOnAtOnce) {
  bool flag = true;
  runner.StartCoroutine(runner.Until(&flag));
  EXPECT_EQ(runner.frameOf("until"), 0);

  runner.log.clear();
  // Now the condition fails at first: three frames pass without a mark, and the frame after the
  // flag turns true, number 4, resumes it.
  flag = false;
  runner.StartCoroutine(runner.Until(&flag));
  stepper.Step(3);
  EXPECT_EQ(runner.frameOf("until"), -1);
  flag = true;
  stepper.Step();
  EXPECT_EQ(runner.frameOf("until"), 4);
}

TEST_F(RoutineTest, EndsWhenItsObjectIsHiddenOrDestroyedButNotWhenOnlyDisabled) {
  auto handle = runner.StartCoroutine(runner.ForeverFrames());
  // Disabling the behaviour leaves its routines running; hiding the object below ends them at
  // once, with no step between.
  runner.SetEnabled(false);
  stepper.Step(2);
  EXPECT_TRUE(handle.running());
  runner.SetEnabled(true);

  runner.gameObject().SetActive(false);
  EXPECT_FALSE(handle.running());
  size_t ticks = runner.log.size();
  runner.gameObject().SetActive(true);
  stepper.Step(3);
  EXPECT_EQ(runner.log.size(), ticks) << "a hidden object's routine does not come back";

  auto second = runner.StartCoroutine(runner.ForeverFrames());
  EXPECT_TRUE(second.running());
  EXPECT_NE(second, handle);
  engine::Destroy(runner.gameObject());
  stepper.Step();
  EXPECT_FALSE(second.running());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
  runner.gameObject().SetActive(false);
  // The body did not run even to its first wait, or the log would hold a tick.
  auto handle = runner.StartCoroutine(runner.ForeverFrames());
  EXPECT_TRUE(handle.empty());
  EXPECT_TRUE(runner.log.empty());
  EXPECT_TRUE(engine::Debug::Contains("inactive"));
  runner.StopCoroutine(handle);  // stopping an empty handle does nothing
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
  engine::Time::SetTimeScale(0.0f);
  stepper.Step();
  runner.StartCoroutine(runner.GameSeconds(0.1f));
  runner.StartCoroutine(runner.RealSeconds(0.1f));
  // Fifty frames, from 1 to 51. The real-time wait began at frame 1 and needs 0.1 / 0.02 = 5
  // frames, hence 6; the game-time wait has not advanced at all.
  stepper.StepFor(1.0);
  EXPECT_EQ(runner.frameOf("game"), -1);
  EXPECT_EQ(runner.frameOf("real"), 6);
  engine::Time::SetTimeScale(1.0f);
  stepper.StepFor(0.2);
  EXPECT_GT(runner.frameOf("game"), 50);
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndItsParentGoesOnWhenItEnds) {
  auto handle = runner.StartCoroutine(runner.Outer());
  EXPECT_EQ(runner.frameOf("inner-begin"), 0);
  stepper.Step();
  EXPECT_EQ(runner.frameOf("inner-end"), 1);
  // The parent goes on in the frame its nested routine ends, without waiting for another.
  EXPECT_EQ(runner.frameOf("outer-end"), 1);
  EXPECT_FALSE(handle.running());

  runner.log.clear();
  auto stopped = runner.StartCoroutine(runner.Outer());
  runner.StopCoroutine(stopped);
  stepper.Step(2);
  EXPECT_EQ(runner.frameOf("inner-end"), -1) << "stopping the parent ends the nested routine";
}

TEST_F(RoutineTest, InvokesRunOnGameTimeAndNeverAfterTheirOwnerIsDestroyed) {
  // Fire adds 1 and Repeat adds 10, so the last digit counts how often Fire ran, whatever Repeat
  // did.
  int fired = 0;
  runner.Invoke(
      "Fire", [&] { ++fired; }, 0.1f);
  runner.InvokeRepeating(
      "Repeat", [&] { fired += 10; }, 0.0f, 0.05f);
  EXPECT_TRUE(runner.IsInvoking("Fire"));
  stepper.StepFor(0.12);
  EXPECT_EQ(fired % 10, 1);
  EXPECT_FALSE(runner.IsInvoking("Fire"));
  runner.CancelInvoke("Repeat");
  int before = fired;
  stepper.StepFor(0.2);
  EXPECT_EQ(fired, before);

  // Invokes differ from routines here: hiding the object ends a routine but leaves an invoke to
  // fire.
  runner.gameObject().SetActive(false);
  runner.Invoke(
      "Hidden", [&] { fired = -100; }, 0.05f);
  stepper.StepFor(0.1);
  EXPECT_EQ(fired, -100) << "invokes go on while their object is hidden";

  fired = 0;
  runner.Invoke(
      "Dead", [&] { fired = 1; }, 0.05f);
  // Destroyed before the 0.05 s have passed, so the invoke is still waiting when its owner goes.
  engine::Destroy(runner.gameObject());
  stepper.StepFor(0.2);
  EXPECT_EQ(fired, 0);
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyBeganWaiting) {
  auto& other = GameObject::Create("Other").AddComponent<Runner>();
  std::vector<std::string> order;
  bool go = false;
  // A coroutine lambda keeps its captures in the lambda object, not in the coroutine's frame, so
  // this variable must outlive the routines. The name is a by-value parameter and is copied into
  // each frame.
  auto waiter = [&](std::string name) -> Routine {
    co_await engine::WaitUntil([&] { return go; });
    order.push_back(name);
  };
  // Alternating the owners shows that the order is kept across objects, not object by object.
  other.StartCoroutine(waiter("first"));
  runner.StartCoroutine(waiter("second"));
  other.StartCoroutine(waiter("third"));
  go = true;
  stepper.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
}

// Each frame resumes them in the order they last began waiting: one that waits on keeps its
// place, one that goes on queues behind the rest, a stopped or cancelled one drops out.
TEST_F(RoutineTest, RoutinesAndInvokesResumeInTheOrderTheyLastBeganWaiting) {
  auto& other = GameObject::Create("Other").AddComponent<Runner>();
  std::vector<std::string> order;
  bool go = false;
  auto ticker = [&](std::string name) -> Routine {
    for (;;) {
      order.push_back(name);
      co_await engine::NextFrame{};
    }
  };
  auto late = [&](std::string name) -> Routine {
    co_await engine::WaitUntil([&] { return go; });
    for (;;) {
      order.push_back(name);
      co_await engine::NextFrame{};
    }
  };
  runner.StartCoroutine(ticker("a"));
  // With no delay and no interval it fires once a frame, so it can be ordered among the tickers.
  other.InvokeRepeating(
      "i", [&] { order.push_back("i"); }, 0.0f, 0.0f);
  const engine::RoutineHandle b = other.StartCoroutine(ticker("b"));
  runner.StartCoroutine(late("c"));
  auto frame = [&] {
    // Drops the names pushed when a routine starts, since its body runs at once, outside the
    // frame.
    order.clear();
    stepper.Step();
    return order;
  };
  using Order = std::vector<std::string>;
  frame();
  EXPECT_EQ(frame(), (Order{"a", "i", "b"}));
  go = true;
  // The routine c has waited on its condition since the start, while a, i and b queued again last
  // frame. It therefore comes first, and stays ahead as all four queue again in that order.
  EXPECT_EQ(frame(), (Order{"c", "a", "i", "b"}));
  other.StopCoroutine(b);
  EXPECT_EQ(frame(), (Order{"c", "a", "i"}));
  other.StartCoroutine(ticker("d"));
  EXPECT_EQ(frame(), (Order{"c", "a", "i", "d"}));
  other.CancelInvoke("i");
  EXPECT_EQ(frame(), (Order{"c", "a", "d"}));
  // The object goes at the end of the frame; under a sanitizer this also shows that nothing
  // queued outlives its routine.
  engine::Destroy(other.gameObject());
  // Destroy takes effect after this frame's resumes, so d runs once more and is gone in the next.
  EXPECT_EQ(frame(), (Order{"c", "a", "d"}));
  EXPECT_EQ(frame(), (Order{"c", "a"}));
  EXPECT_EQ(frame(), (Order{"c", "a"}));
}

// The same holds for the waits of the fixed step and of the frame's end.
TEST_F(RoutineTest, FixedStepAndEndOfFrameWaitsResumeInTheOrderTheyBeganWaiting) {
  std::vector<std::string> order;
  // With frameFirst set, the end-of-frame wait begins one resume later than the start of the
  // routine.
  auto atEnd = [&](std::string name, bool frameFirst) -> Routine {
    if (frameFirst) co_await engine::NextFrame{};
    for (;;) {
      co_await engine::WaitForEndOfFrame{};
      order.push_back(name);
    }
  };
  auto atFixed = [&](std::string name) -> Routine {
    for (;;) {
      co_await engine::WaitForFixedUpdate{};
      order.push_back(name);
    }
  };
  runner.StartCoroutine(atEnd("late", true));
  const engine::RoutineHandle early = runner.StartCoroutine(atEnd("early", false));
  runner.StartCoroutine(atFixed("f1"));
  runner.StartCoroutine(atFixed("f2"));
  using Order = std::vector<std::string>;
  auto frame = [&] {
    order.clear();
    stepper.Step();
    return order;
  };
  // The routine late was started first but begins its end-of-frame wait during frame 1, behind
  // early, which has waited since frame 0. Fixed-step waits resume before those at the frame's
  // end.
  EXPECT_EQ(frame(), (Order{"f1", "f2", "early", "late"}));
  EXPECT_EQ(frame(), (Order{"f1", "f2", "early", "late"}));
  runner.StopCoroutine(early);
  runner.StartCoroutine(atEnd("new", false));
  EXPECT_EQ(frame(), (Order{"f1", "f2", "late", "new"}));
}

// An entry holds its owner's lifeline and its invoke's captures until the scheduler frees it:
// each way of ending must free it, or a finished routine or a spent invoke lives on.
TEST_F(RoutineTest, EndedRoutinesAndSpentInvokesLetGoOfWhatTheyHeld) {
  // Returns how many references to the token remain and how many the owner's lifeline gained.
  // Three frames give the entry time to end; {1, 0} means that just the local token is left.
  auto held = [&](const std::function<void(const std::shared_ptr<int>&)>& make) {
    auto token = std::make_shared<int>(0);
    const long lives = runner.lifeline().use_count();
    make(token);
    stepper.Step(3);
    return std::make_pair(token.use_count(), runner.lifeline().use_count() - lives);
  };
  using Held = std::pair<long, long>;
  EXPECT_EQ(held([&](auto) { runner.StartCoroutine(runner.ZeroWait()); }), (Held{1, 0}));
  // Stopped before any frame has run, so the entry must be freed although it never resumed.
  EXPECT_EQ(
      held([&](auto) { runner.StopCoroutine(runner.StartCoroutine(runner.ForeverFrames())); }),
      (Held{1, 0}));
  EXPECT_EQ(held([&](auto t) {
              runner.Invoke(
                  "Once", [t] {}, 0.0f);
            }),
            (Held{1, 0}));
  EXPECT_EQ(held([&](auto t) {
              runner.InvokeRepeating(
                  "Cancelled", [t] {}, 0.0f, 0.02f);
              runner.CancelInvoke("Cancelled");
            }),
            (Held{1, 0}));
  // The counter-example: both entries are still alive, so the invoke's capture raises the token to
  // 2 and each entry adds one to the lifeline. Without it, a count that never moved would pass the
  // cases above.
  EXPECT_EQ(held([&](auto t) {
              runner.InvokeRepeating(
                  "Kept", [t] {}, 0.0f, 0.02f);
              runner.StartCoroutine(runner.ForeverFrames());
            }),
            (Held{2, 2}));
}

TEST_F(RoutineTest, ARoutineStartedByABuilderEndsWhenTheBuilderHidesItsObject) {
  // Lives outside the builder, which fills it in by reference when the scene is built.
  engine::RoutineHandle handle;
  engine::SceneManager::Register("Hidden", [&handle](engine::Scene) {
    auto& built = GameObject::Create("Built").AddComponent<Runner>();
    handle = built.StartCoroutine(built.ForeverFrames());
    built.gameObject().SetActive(false);
  });
  engine::SceneManager::LoadScene("Hidden");
  stepper.Step(3);
  // A refused start would give an empty handle, so this shows that the routine did start and was
  // ended by the hiding.
  EXPECT_FALSE(handle.empty());
  EXPECT_FALSE(handle.running());
}

}  // namespace
