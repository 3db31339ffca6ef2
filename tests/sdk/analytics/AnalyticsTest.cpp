#include "sdk/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"
#include "tests/sdk/TempDataDir.h"

namespace sdk::analytics {
namespace {

using Names = std::vector<std::string>;

TEST(Analytics, ScriptedDependencyCheckAnswersInALaterFrameOrNotAtAll) {
  engine::testing::Stepper stepper;
  // The first call takes this answer and the second the silence queued after it. The third finds
  // the queue empty and falls back to the standing answer.
  AnalyticsBackend::DependencyCheck().Push({TaskStatus::Completed, DependencyStatus::Missing},
                                           Timing::AfterFrames(2));
  AnalyticsBackend::DependencyCheck().PushNoAnswer();
  std::vector<std::pair<int, std::string>> answers;
  auto record = [&](const DependencyResult& r) {
    // Answers are stored in order of arrival, not of calls. The third call answers in frame 1 and
    // so comes before the first, which waits until frame 2.
    answers.emplace_back(engine::Time::frameCount(), ToString(r.status));
  };
  Analytics::CheckDependencies(record);
  Analytics::CheckDependencies(record);
  Analytics::CheckDependencies(record);
  EXPECT_TRUE(answers.empty());
  stepper.Step(3);
  // The scripted Missing after two frames, silence, then the standing success in the next frame.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], std::make_pair(1, std::string("Available")));
  EXPECT_EQ(answers[1], std::make_pair(2, std::string("Missing")));
  EXPECT_EQ(Journal::Count("analytics", "CheckDependencies"), 4u);
}

TEST(Analytics, EventsWithAndWithoutParametersAreRecordedInOrderWhileCollectionIsOn) {
  engine::testing::Stepper stepper;
  Analytics::LogEvent("level_1_start");
  Analytics::LogEvent(Analytics::kScreenViewEvent,
                      {{Analytics::kScreenNameParameter, std::string("Menu")}});
  // Events logged while collection is off are lost for good: turning it on again does not bring
  // them back. The journal still notes the drop, so it can be seen afterwards.
  Analytics::SetCollectionEnabled(false);
  Analytics::LogEvent("dropped");
  Analytics::SetCollectionEnabled(true);
  Analytics::LogEvent("level_1_win");
  EXPECT_EQ(AnalyticsBackend::EventNames(), (Names{"level_1_start", "screen_view", "level_1_win"}));
  auto events = AnalyticsBackend::Events();
  // Index 1 is the screen view. The size is asserted first because the next line reads the first
  // parameter.
  ASSERT_EQ(events[1].parameters.size(), 1u);
  EXPECT_EQ(events[1].parameters[0], (Parameter{"screen_name", std::string("Menu")}));
  EXPECT_TRUE(Journal::Contains("dropped (dropped: collection is off)"));
}

TEST(Analytics, AppInstanceIdIsScriptedOrFails) {
  engine::testing::Stepper stepper;
  // The script pairs a fault with an id on purpose, to show that the id is not passed on when the
  // task failed.
  AnalyticsBackend::AppInstanceId().Push({TaskStatus::Faulted, "ignored"});
  std::vector<InstanceIdResult> got;
  Analytics::RequestAppInstanceId([&](const InstanceIdResult& r) { got.push_back(r); });
  // The queued fault is spent on the first request, so this one gets the standing id.
  Analytics::RequestAppInstanceId([&](const InstanceIdResult& r) { got.push_back(r); });
  stepper.Step();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].task, TaskStatus::Faulted);
  EXPECT_EQ(got[0].id, "") << "a failed request carries no id";
  EXPECT_EQ(got[1].id, "scripted-app-instance");
}

TEST(AnalyticsDefaultFace, OutboxKeepsEveryEventInOrderAcrossARestart) {
  testing::TempDataDir data;
  engine::testing::Stepper stepper;
  StandIns::SetFace(Face::Default);
  Analytics::LogEvent("first");
  Analytics::LogEvent("screen_view", {{"screen_name", std::string("Shop")}, {"coins", int64_t{5}}});
  // Reset drops the events in memory, while the file stays. The face has to be chosen again,
  // because the reset forgets that too.
  StandIns::Reset();
  StandIns::SetFace(Face::Default);
  EXPECT_TRUE(AnalyticsBackend::Events().empty()) << "the restart forgot what was in memory";
  Analytics::LogEvent("after_restart");

  std::vector<std::string> lines = data.Lines("analytics_outbox.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  Names names;
  // The outbox holds one JSON object per line, so each line is parsed by itself.
  for (const auto& line : lines) names.push_back(nlohmann::json::parse(line)["event"]);
  EXPECT_EQ(names, (Names{"first", "screen_view", "after_restart"}));
  auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["params"]["screen_name"], "Shop");
  EXPECT_EQ(second["params"]["coins"], 5);
  // The time can be compared exactly because it comes from the engine's controlled clock, and no
  // frame is stepped in this test.
  EXPECT_EQ(second["time"], "2026-01-01T12:00:00.000");
}

TEST(AnalyticsDefaultFace, OutboxPathIsASettingAndTheInstanceIdOutlivesARestart) {
  testing::TempDataDir data;
  engine::testing::Stepper stepper;
  engine::Settings::LoadFromText(R"({"analyticsOutboxPath": "events/out.jsonl"})", "test");
  // The relative path from the settings is resolved inside the data directory, and the folder is
  // made before the first event is written to it.
  std::filesystem::create_directories(data.path() / "events");
  StandIns::SetFace(Face::Default);
  Analytics::LogEvent("moved");
  EXPECT_EQ(data.Lines("events/out.jsonl").size(), 1u);

  std::vector<std::string> ids;
  // Each round is a restart followed by a request. The first round creates the id and the second
  // has to read the same one back.
  for (int run = 0; run < 2; ++run) {
    StandIns::Reset();
    StandIns::SetFace(Face::Default);
    Analytics::RequestAppInstanceId([&](const InstanceIdResult& r) { ids.push_back(r.id); });
    Dispatcher::WaitForWorkers();
  }
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0].size(), 32u);
  EXPECT_EQ(ids[0], ids[1]);
}

TEST(AnalyticsDefaultFace, DependencyCheckSucceedsOnAWorkerThread) {
  engine::testing::Stepper stepper;
  StandIns::SetFace(Face::Default);
  // Stays empty if the callback never runs or the status is not Available, so the final check
  // covers all three conditions at once.
  std::optional<bool> onWorker;
  Analytics::CheckDependencies([&](const DependencyResult& r) {
    if (r.status == DependencyStatus::Available) onWorker = Dispatcher::OnWorker();
  });
  Dispatcher::WaitForWorkers();
  EXPECT_EQ(onWorker, true);
}

}  // namespace
}  // namespace sdk::analytics
