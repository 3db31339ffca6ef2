/*
 * Sends GET requests to a loopback server in the same process and checks which worker threads and
 * connections serve them. A test steps the engine until a request is done, then compares
 * HttpWorkers::Threads() with the counters the server thread raises. The server closes a
 * connection after the answer has gone out, so closed() has to be awaited before it is compared.
 * The parameterized part cuts a transfer off midway and checks that the same worker still serves
 * the next one.
 */
#include "engine/platform/http/HttpWorkers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "engine/platform/http/HttpRequest.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/platform/http/LoopbackServer.h"

namespace {

using engine::HttpRequest;
using engine::HttpResult;
using engine::HttpWorkers;

// Plenty of stepped time: the transfers run on wall time and the frames cost next to nothing.
constexpr double kLimit = 1e5;

// Spins (yielding, never sleeping) until the condition holds; false if it never does.
bool SpinUntil(const std::function<bool()>& condition) {
  // The bound counts iterations, not seconds, so how long a failing wait lasts depends on the
  // machine.
  for (long i = 0; i < 2'000'000'000L; ++i) {
    if (condition()) return true;
    std::this_thread::yield();
  }
  return false;
}

class HttpWorkersTest : public ::testing::Test {
 protected:
  // Sends a GET and steps until it is done.
  std::shared_ptr<HttpRequest> Fetch(const std::string& path, float timeout = 0.0f) {
    auto request = HttpRequest::Get(server.Url(path));
    request->SetTimeout(timeout);
    request->Send();
    // Running out of steps records a failure but does not stop the test: the unfinished request is
    // still returned.
    EXPECT_TRUE(stepper->StepUntil([&] { return request->isDone(); }, kLimit)) << path;
    return request;
  }

  void ExpectHello(const std::shared_ptr<HttpRequest>& request) {
    EXPECT_EQ(request->result(), HttpResult::Success) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello");
  }

  // Declared before the stepper, so it is destroyed after it: the server is still there while the
  // engine shuts down.
  LoopbackServer server;
  // Optional, so that a test can end the engine with reset() and start another with emplace().
  std::optional<engine::testing::Stepper> stepper{std::in_place, 0.02};
};

TEST_F(HttpWorkersTest, RequestsOneAfterAnotherShareOneWorker) {
  for (const char* path : {"/ok", "/missing", "/error", "/ok"}) {
    SCOPED_TRACE(path);
    Fetch(path);
    EXPECT_EQ(HttpWorkers::Threads(), 1u);
  }
  ExpectHello(Fetch("/ok"));
  // Four requests in the loop and one more here, with a connection for each.
  EXPECT_EQ(server.connections(), 5) << "each answer closed its connection";
}

TEST_F(HttpWorkersTest, AKeptConnectionCarriesTheNextRequests) {
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectHello(Fetch("/keep"));
  }
  EXPECT_EQ(server.requests(), 3);
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(HttpWorkers::Threads(), 1u);
}

TEST_F(HttpWorkersTest, AKeptConnectionTheServerClosedMeanwhileIsReplaced) {
  ExpectHello(Fetch("/bye"));
  ASSERT_TRUE(SpinUntil([&] { return server.closed() == 1; }));
  ExpectHello(Fetch("/keep"));
  EXPECT_EQ(server.requests(), 2) << "the closed connection was not tried in vain";
  EXPECT_EQ(server.connections(), 2);
}

TEST_F(HttpWorkersTest, ARequestAfterAnEngineResetGetsAFreshWorkerAndConnection) {
  ExpectHello(Fetch("/keep"));
  EXPECT_EQ(HttpWorkers::Threads(), 1u);
  stepper.reset();
  EXPECT_EQ(HttpWorkers::Threads(), 0u) << "the reset joined the idle worker";
  ASSERT_TRUE(SpinUntil([&] { return server.closed() == 1; })) << "and closed its connection";

  stepper.emplace(0.02);
  ExpectHello(Fetch("/keep"));
  EXPECT_EQ(HttpWorkers::Threads(), 1u);
  EXPECT_EQ(server.connections(), 2);
}

// Ways a transfer on a reused worker is cut off; the worker serves the next one all the same.
struct CutOff {
  const char* name;
  std::function<void(std::shared_ptr<HttpRequest>&)> cut;  // after the server has the request
  float timeout;
  std::optional<HttpResult> result;  // none: the request is gone
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages.
void PrintTo(const CutOff& c, std::ostream* os) {
  *os << c.name;
}

class CutOffTest : public HttpWorkersTest, public ::testing::WithParamInterface<CutOff> {};

TEST_P(CutOffTest, APooledTransferCutOffLeavesItsWorkerForTheNext) {
  const CutOff& c = GetParam();
  ExpectHello(Fetch("/keep"));
  auto request = HttpRequest::Get(server.Url("/hang"));
  request->SetTimeout(c.timeout);
  request->Send();
  // The count reaches 2 once the head of /hang is read, after /keep made it 1, so the cut falls
  // while the client waits for an answer.
  ASSERT_TRUE(stepper->StepUntil([&] { return server.requests() == 2; }, kLimit));
  c.cut(request);
  // In the dropped case the pointer is null by now and must not be dereferenced.
  if (c.result) {
    ASSERT_TRUE(stepper->StepUntil([&] { return request->isDone(); }, kLimit));
    EXPECT_EQ(request->result(), *c.result);
  }
  HttpWorkers::WaitUntilIdle();
  EXPECT_EQ(HttpWorkers::Running(), 0u);
  stepper->Step(2);

  // The server handles one connection at a time, so this answer also needs the client to have
  // closed the hanging one.
  ExpectHello(Fetch("/keep"));
  EXPECT_EQ(HttpWorkers::Threads(), 1u);
  EXPECT_EQ(server.connections(), 2) << "the cut-off connection was not used again";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CutOffTest,
    ::testing::Values(
        CutOff{"abort", [](std::shared_ptr<HttpRequest>& r) { r->Abort(); }, 0.0f,
               HttpResult::Cancelled},
        CutOff{"dropped", [](std::shared_ptr<HttpRequest>& r) { r.reset(); }, 0.0f, std::nullopt},
        CutOff{"timeout", [](std::shared_ptr<HttpRequest>&) {}, 0.3f, HttpResult::Timeout}),
    [](const ::testing::TestParamInfo<CutOff>& info) { return std::string(info.param.name); });

}  // namespace
