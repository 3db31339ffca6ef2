#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/platform/http/HttpRequest.h"
#include "engine/platform/http/HttpWorkers.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/platform/http/LoopbackServer.h"

namespace {

using engine::HttpRequest;
using engine::HttpResult;

constexpr double kLimit = 1e5;

TEST(HttpRequestThreadsTest, ManyRequestsAtOnceEachGetTheirOwnAnswer) {
  LoopbackServer server;
  engine::testing::Stepper stepper{0.02};
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 12; ++i) {
    requests.push_back(HttpRequest::Get(server.Url(i % 3 == 0 ? "/missing" : "/ok")));
    requests.back()->Send();
  }
  ASSERT_TRUE(stepper.StepUntil(
      [&] {
        for (auto& r : requests)
          if (!r->isDone()) return false;
        return true;
      },
      kLimit));
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requests[i]->result(), i % 3 == 0 ? HttpResult::ProtocolError : HttpResult::Success);
    EXPECT_EQ(requests[i]->text(), i % 3 == 0 ? "not here" : "hello");
  }
}

// A stepped clock that waits for the workers before each frame sees every answer in the frame
// after the send, however the threads were scheduled.
TEST(HttpRequestThreadsTest, WaitingForIdleWorkersPutsEveryAnswerInTheNextFrame) {
  LoopbackServer server;
  engine::testing::Stepper stepper{0.02};
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 4; ++i) {
      requests.push_back(HttpRequest::Get(server.Url(i % 2 ? "/error" : "/ok")));
      requests.back()->Send();
    }
    engine::HttpWorkers::WaitUntilIdle();
    EXPECT_EQ(engine::HttpWorkers::Running(), 0u);
    for (auto& r : requests) EXPECT_FALSE(r->isDone()) << "never in the frame of the send";
    stepper.Step();
    for (auto& r : requests) EXPECT_TRUE(r->isDone());
  }
  engine::HttpWorkers::WaitUntilIdle();  // nothing under way: returns at once
}

TEST(HttpRequestThreadsTest, AnEngineResetStopsTransfersUnderWayAndDropsTheirResults) {
  LoopbackServer server;
  int completions = 0;
  std::vector<std::shared_ptr<HttpRequest>> kept;
  {
    engine::testing::Stepper stepper{0.02};
    for (int i = 0; i < 4; ++i) {
      kept.push_back(HttpRequest::Get(server.Url(i % 2 ? "/hang" : "/ok")));
      kept.back()->completed.AddListener([&](const HttpRequest&) { ++completions; });
      kept.back()->Send();
    }
  }
  EXPECT_EQ(engine::HttpWorkers::Running(), 0u) << "every worker was joined at the reset";
  engine::testing::Stepper next{0.02};
  next.Step(5);
  EXPECT_EQ(completions, 0);
  for (auto& r : kept) EXPECT_FALSE(r->isDone());
}

TEST(HttpRequestThreadsTest, AbortsFromTheMainThreadRaceNothing) {
  LoopbackServer server;
  engine::testing::Stepper stepper{0.02};
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 6; ++i) {
    requests.push_back(HttpRequest::Get(server.Url(i % 2 ? "/hang" : "/ok")));
    requests.back()->Send();
    if (i % 2) requests.back()->Abort();
  }
  ASSERT_TRUE(stepper.StepUntil(
      [&] {
        for (auto& r : requests)
          if (!r->isDone()) return false;
        return true;
      },
      kLimit));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(requests[i]->result(), i % 2 ? HttpResult::Cancelled : HttpResult::Success);
}

}  // namespace
