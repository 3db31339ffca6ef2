/*
 * Runs real transfers against a loopback server to check how HttpRequest and the HttpWorkers pool
 * behave across threads. A request is sent on the main thread, carried by a worker, and turns done
 * only in a later stepped frame. Tests either step until all are done or wait for idle workers and
 * step once. The server is declared before the stepper throughout, so it outlives the reset that
 * joins the workers.
 */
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

// Stepped time runs far ahead of real sockets, so the limit is large enough that only a transfer
// that never ends should reach it.
constexpr double kLimit = 1e5;

TEST(HttpRequestThreadsTest, ManyRequestsAtOnceEachGetTheirOwnAnswer) {
  LoopbackServer server;
  engine::testing::Stepper stepper{0.02};
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 12; ++i) {
    // Requests 0, 3, 6 and 9 ask for the missing page, so an answer given to the wrong request
    // shows in its result and body.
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
    // Waits in real time while the stepped clock stands still, so all four answers are in before
    // the frame begins.
    engine::HttpWorkers::WaitUntilIdle();
    EXPECT_EQ(engine::HttpWorkers::Running(), 0u);
    for (auto& r : requests) EXPECT_FALSE(r->isDone()) << "never in the frame of the send";
    stepper.Step();
    // An HTTP error counts as done just like a success.
    for (auto& r : requests) EXPECT_TRUE(r->isDone());
  }
  engine::HttpWorkers::WaitUntilIdle();  // nothing under way: returns at once
}

TEST(HttpRequestThreadsTest, AnEngineResetStopsTransfersUnderWayAndDropsTheirResults) {
  LoopbackServer server;
  int completions = 0;
  // Kept beyond the reset, so that the requests can be asked afterwards whether a result still
  // reached them.
  std::vector<std::shared_ptr<HttpRequest>> kept;
  {
    engine::testing::Stepper stepper{0.02};
    for (int i = 0; i < 4; ++i) {
      // The reset joins the workers, so a transfer that is still waiting for its answer has to be
      // cut short or the join would wait with it.
      kept.push_back(HttpRequest::Get(server.Url(i % 2 ? "/hang" : "/ok")));
      kept.back()->completed.AddListener([&](const HttpRequest&) { ++completions; });
      kept.back()->Send();
    }
  }
  EXPECT_EQ(engine::HttpWorkers::Running(), 0u) << "every worker was joined at the reset";
  engine::testing::Stepper next{0.02};
  next.Step(5);
  EXPECT_EQ(completions, 0);
  // A dropped transfer is not reported as cancelled; its request simply never becomes done.
  for (auto& r : kept) EXPECT_FALSE(r->isDone());
}

TEST(HttpRequestThreadsTest, AbortsFromTheMainThreadRaceNothing) {
  LoopbackServer server;
  engine::testing::Stepper stepper{0.02};
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 6; ++i) {
    requests.push_back(HttpRequest::Get(server.Url(i % 2 ? "/hang" : "/ok")));
    requests.back()->Send();
    // Comes right after the send, when a worker may or may not have taken the request up; the
    // result must be Cancelled either way.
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

// Bursts of concurrent requests: each burst gets what it needs from the pool, and the threads
// it leaves are taken up again rather than added to.
TEST(HttpRequestThreadsTest, RepeatedBurstsReuseThePool) {
  LoopbackServer server;
  engine::testing::Stepper stepper{0.02};
  constexpr size_t kBurst = 8;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (size_t i = 0; i < kBurst; ++i) {
      requests.push_back(HttpRequest::Get(server.Url("/ok")));
      requests.back()->Send();
    }
    // Holds in every round: threads added afresh for each burst would reach 32 by the fourth.
    EXPECT_LE(engine::HttpWorkers::Threads(), kBurst);
    engine::HttpWorkers::WaitUntilIdle();
    stepper.Step();
    for (auto& r : requests) EXPECT_EQ(r->result(), HttpResult::Success);
    EXPECT_GE(engine::HttpWorkers::Threads(), 1u) << "some stay for the next burst";
  }
}

// Reused workers and their handles carry nothing from one transfer into the next: each result,
// status and body is the request's own, with aborts and kept connections mixed in.
TEST(HttpRequestThreadsTest, PooledWorkersCarryNothingFromOneTransferToTheNext) {
  // What one kind of request must end with; an aborted one has code 0 and no body.
  struct Expected {
    const char* path;
    bool abort;
    HttpResult result;
    int code;
    const char* body;
  };
  const Expected kinds[] = {
      {"/keep", false, HttpResult::Success, 200, "hello"},
      {"/error", false, HttpResult::ProtocolError, 500, "broken"},
      {"/hang", true, HttpResult::Cancelled, 0, ""},
      {"/missing", false, HttpResult::ProtocolError, 404, "not here"},
  };
  LoopbackServer server;
  engine::testing::Stepper stepper{0.02};
  for (int round = 0; round < 12; ++round) {
    // Twelve rounds go through the four kinds three times, so each kind also follows a different
    // one on the same worker.
    const Expected& kind = kinds[round % 4];
    SCOPED_TRACE(kind.path);
    auto request = HttpRequest::Get(server.Url(kind.path));
    request->Send();
    if (kind.abort) {
      // One request is sent per round, so in the third round the server must have counted 3. Only
      // then is the abort sure to hit a transfer under way and not one still queued.
      ASSERT_TRUE(stepper.StepUntil([&] { return server.requests() == round + 1; }, kLimit));
      request->Abort();
    }
    ASSERT_TRUE(stepper.StepUntil([&] { return request->isDone(); }, kLimit));
    EXPECT_EQ(request->result(), kind.result);
    EXPECT_EQ(request->responseCode(), kind.code);
    EXPECT_EQ(request->text(), kind.body);
    // Requests go one at a time, so a single thread serves them all, and anything left over from
    // the last one would be there to leak.
    EXPECT_EQ(engine::HttpWorkers::Threads(), 1u);
  }
}

}  // namespace
