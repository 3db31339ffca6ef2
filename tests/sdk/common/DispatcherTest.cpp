/*
 * Checks when and on which thread the Dispatcher runs work given to it with a Timing, and that a
 * reset leaves nothing behind. Timed work runs at the end of a stepped frame, held work waits for
 * a pump, and worker work runs at once off the main thread, to be joined with WaitForWorkers. The
 * Stepper supplies frames and clock, and the end of its scope is the reset that the last part of
 * each reset test looks at. The Journal's order, thread marks and clearing are checked the same
 * way.
 */
#include "sdk/common/Dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/Stepper.h"
#include "engine/time/MainThreadExecutor.h"
#include "engine/time/Time.h"
#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"

namespace sdk {
namespace {

struct TimingCase {
  const char* name;
  Timing timing;
  int frame;  // the frame whose end runs the work, counting from a call made before frame 1
};

// A failing case reads by its name, not by its bytes.
void PrintTo(const TimingCase& c, std::ostream* out) {
  *out << c.name;
}

class DispatcherTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(DispatcherTiming, RunsAtTheEndOfTheFrameItNames) {
  engine::testing::Stepper stepper(0.1);
  // No frame has this number, so it means that the work has not run.
  int ranAt = -1;
  Dispatcher::Schedule(GetParam().timing, [&] { ranAt = engine::Time::frameCount(); });
  EXPECT_EQ(ranAt, -1) << "never inside the call";
  stepper.Step(10);
  EXPECT_EQ(ranAt, GetParam().frame);
}

// At 0.1 seconds a frame, half a second falls due in frame 5. Since the call comes before frame 1,
// ThisFrame, NextFrame and a wait of no seconds all land in frame 1.
INSTANTIATE_TEST_SUITE_P(
    Timings, DispatcherTiming,
    ::testing::Values(TimingCase{"ThisFrame", Timing::ThisFrame(), 1},
                      TimingCase{"NextFrame", Timing::NextFrame(), 1},
                      TimingCase{"AfterThreeFrames", Timing::AfterFrames(3), 3},
                      TimingCase{"AfterHalfASecond", Timing::AfterSeconds(0.5), 5},
                      TimingCase{"AfterNoSeconds", Timing::AfterSeconds(0.0), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dispatcher, WorkDueInOneFrameRunsInSchedulingOrderAndChainsWithinThePass) {
  engine::testing::Stepper stepper(0.1);
  std::vector<std::string> order;
  // Two frames and 0.2 seconds both fall due in frame 2, so the order comes from the calls and not
  // from the kind of timing. Work added for this frame during the pass joins its end: it runs
  // after "b", yet still in frame 2.
  Dispatcher::Schedule(Timing::AfterFrames(2), [&] {
    order.push_back("a");
    Dispatcher::Schedule(Timing::ThisFrame(), [&] {
      order.push_back("a+" + std::to_string(engine::Time::frameCount()));
    });
  });
  Dispatcher::Schedule(Timing::AfterSeconds(0.2), [&] { order.push_back("b"); });
  stepper.Step(3);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a+2"}));
}

TEST(Dispatcher, HeldWorkWaitsForThePumpAndWorkHeldMeanwhileForTheNext) {
  engine::testing::Stepper stepper;
  std::vector<int> ran;
  Dispatcher::Schedule(Timing::Held(), [&] {
    ran.push_back(1);
    Dispatcher::Schedule(Timing::Held(), [&] { ran.push_back(3); });
  });
  Dispatcher::Schedule(Timing::Held(), [&] { ran.push_back(2); });
  stepper.Step(5);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(Dispatcher::held(), 2u);
  // A pump takes only what was held when it began and returns how many it ran, so the 3 added by
  // the first piece is left for the next pump.
  EXPECT_EQ(Dispatcher::Pump(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(Dispatcher::Pump(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(Dispatcher, WorkerAndPumpOnWorkerRunOffTheMainThread) {
  engine::testing::Stepper stepper;
  // Atomic, because workers add to it while the main thread may be doing other work.
  std::atomic<int> offMain{0};
  auto count = [&] {
    if (!engine::MainThreadExecutor::IsMainThread()) ++offMain;
  };
  Dispatcher::Schedule(Timing::Worker(), count);
  Dispatcher::Schedule(Timing::NextFrame().OnWorker(), count);
  Dispatcher::Schedule(Timing::Held(), count);
  Dispatcher::WaitForWorkers();
  // Only the plain Worker call has run: the second waits for its frame to end and the third for a
  // pump.
  EXPECT_EQ(offMain, 1);
  stepper.Step();
  // The step only hands the work over to a worker, so its effect may be read only after this wait.
  Dispatcher::WaitForWorkers();
  EXPECT_EQ(offMain, 2);
  EXPECT_EQ(Dispatcher::PumpOnWorker(), 1u);
  // No wait is needed in between: PumpOnWorker returns once the work it handed over is done.
  EXPECT_EQ(offMain, 3);
}

TEST(Dispatcher, WorkOnAWorkerReadsTheLocalTimeOfTheCallEvenBeforeTheFirstFrame) {
  engine::testing::Stepper stepper;
  std::vector<int> years;
  std::mutex mutex;
  auto read = [&] {
    const engine::LocalDateTime now = Dispatcher::LocalNow();
    std::lock_guard lock(mutex);
    years.push_back(now.year);
  };
  // No frame has run yet, so the date cannot come from something the first step sets up.
  Dispatcher::Schedule(Timing::Worker(), read);
  Dispatcher::WaitForWorkers();
  stepper.Step();
  Dispatcher::Schedule(Timing::Worker(), read);
  Dispatcher::WaitForWorkers();
  EXPECT_EQ(years, (std::vector<int>{2026, 2026})) << "the stepped clock's date, never a blank one";
}

TEST(Dispatcher, AResetJoinsTheWorkersAndDropsEverythingStillPending) {
  // This and the counter below live outside the block, so work that wrongly survived the reset
  // would still write to valid memory and be seen.
  int late = 0;
  std::atomic<long> spun{0};
  {
    engine::testing::Stepper stepper;
    // Long enough that the worker is probably still counting when the block ends, which makes the
    // join matter.
    Dispatcher::Schedule(Timing::Worker(), [&] {
      for (int i = 0; i < 200000; ++i) ++spun;
    });
    Dispatcher::Schedule(Timing::NextFrame(), [&] { ++late; });
    Dispatcher::Schedule(Timing::Held(), [&] { ++late; });
    Dispatcher::PostToMain([&] { ++late; });
  }
  EXPECT_EQ(spun, 200000) << "the worker finished before the reset returned";
  // Three frames under a new stepper, and then a pump, give every kind of leftover its chance to
  // run.
  engine::testing::Stepper next;
  next.Step(3);
  EXPECT_EQ(Dispatcher::Pump(), 0u);
  EXPECT_EQ(Dispatcher::timed(), 0u);
  EXPECT_EQ(late, 0);
}

TEST(Dispatcher, PostToMainRunsInALaterFrameOnTheMainThread) {
  engine::testing::Stepper stepper;
  int ranAt = -1;
  Dispatcher::Schedule(Timing::Worker(), [&] {
    Dispatcher::PostToMain([&] {
      if (engine::MainThreadExecutor::IsMainThread()) ranAt = engine::Time::frameCount();
    });
  });
  Dispatcher::WaitForWorkers();
  // The post is queued by now but has not run: waiting for the workers does not run the main
  // thread's work.
  EXPECT_EQ(ranAt, -1);
  stepper.Step();
  EXPECT_EQ(ranAt, 1);
}

TEST(Journal, KeepsEveryEntryInOrderWithItsThreadAndIsClearedByTheReset) {
  {
    engine::testing::Stepper stepper;
    Journal::Record("ads", "Load", "banner unit");
    Dispatcher::Schedule(Timing::Worker(), [] { Journal::Record("ads", "Loaded"); });
    Dispatcher::WaitForWorkers();
    auto entries = Journal::Entries("ads");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].ToString(), "Load: banner unit");
    EXPECT_TRUE(entries[0].mainThread);
    EXPECT_EQ(entries[1].ToString(), "Loaded");
    EXPECT_FALSE(entries[1].mainThread);
    EXPECT_LT(entries[0].sequence, entries[1].sequence);
    EXPECT_EQ(Journal::Count("ads", "Load"), 1u);
    // Changed from the scripted face so that the reset has something to put back.
    StandIns::SetFace(Face::Default);
  }
  EXPECT_TRUE(Journal::Entries().empty());
  EXPECT_EQ(StandIns::face(), Face::Scripted);
}

}  // namespace
}  // namespace sdk
