/*
 * Sends web requests to a loopback server and checks both their outcome and the frame in which it
 * becomes visible. Transfers run on worker threads in wall time, while the Stepper advances the
 * engine's frames. A request turns done only when a later frame is stepped, even if its worker
 * finished long before. The tests therefore step frames to see an outcome, and call WaitForWorkers
 * when the transfer must end without any frame passing.
 */
#include "engine/platform/http/HttpRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/http/HttpWorkers.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "tests/engine/platform/http/LoopbackServer.h"

namespace {

using engine::HttpRequest;
using engine::HttpResult;

// Plenty of stepped time: the transfers run on wall time and the frames cost next to nothing.
constexpr double kLimit = 1e5;

// Spins (yielding, never sleeping) until every transfer thread has delivered its outcome.
void WaitForWorkers() {
  // The bound keeps a stuck transfer from hanging the test run. Reaching it is not reported here,
  // so a test that depends on the workers being gone checks Running() afterwards.
  for (long i = 0; i < 2'000'000'000L && engine::HttpWorkers::Running() > 0; ++i)
    std::this_thread::yield();
}

class HttpRequestTest : public ::testing::Test {
 protected:
  // Steps until the request is done; the frame in which it was first seen done.
  int StepUntilDone(const std::shared_ptr<HttpRequest>& request) {
    // A failed wait does not stop the test here, so the caller's checks on the result still run
    // and show what state the request was in.
    EXPECT_TRUE(stepper.StepUntil([&] { return request->isDone(); }, kLimit));
    return engine::Time::frameCount();
  }

  engine::testing::Stepper stepper{0.02};
  // Declared after the stepper and so destroyed before it. Its destructor wakes a connection still
  // held by /hang and joins the server thread.
  LoopbackServer server;
};

struct Outcome {
  const char* name;
  // A function and not a fixed text, because the server's port is known only once it is running.
  std::function<std::string(const LoopbackServer&)> url;
  float timeout;
  HttpResult result;
  // Stays 0 when no HTTP answer arrived, as with a refused connection or a time-out.
  int responseCode;
  const char* body;
  const char* errorFragment;
};

TEST_F(HttpRequestTest, EachOutcomeArrivesInALaterFrameThanTheSend) {
  const Outcome cases[] = {
      {"success", [](const LoopbackServer& s) { return s.Url("/ok"); }, 0.0f, HttpResult::Success,
       200, "hello", ""},
      {"not found", [](const LoopbackServer& s) { return s.Url("/missing"); }, 0.0f,
       HttpResult::ProtocolError, 404, "not here", "404 Not Found"},
      {"refused port",
       [](const LoopbackServer&) {
         return "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/ok";
       },
       0.0f, HttpResult::ConnectionError, 0, "", "127.0.0.1"},
      {"time-out", [](const LoopbackServer& s) { return s.Url("/hang"); }, 0.3f,
       HttpResult::Timeout, 0, "", "Request timeout"},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.name);
    stepper.Step();
    auto request = HttpRequest::Get(c.url(server));
    request->SetTimeout(c.timeout);
    int completions = 0;
    // Runs while a frame is being stepped, by which time the request must already read as done. It
    // captures locals of this round by reference, so the request has to finish before the round
    // ends.
    request->completed.AddListener([&](const HttpRequest& r) {
      ++completions;
      EXPECT_TRUE(r.isDone());
    });
    const int sentIn = engine::Time::frameCount();
    request->Send();
    // However quickly the server answers, no frame has been stepped since Send, so the request
    // must still be in progress.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), HttpResult::InProgress);

    EXPECT_GT(StepUntilDone(request), sentIn);
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->responseCode(), c.responseCode);
    EXPECT_EQ(request->text(), c.body);
    EXPECT_NE(request->error().find(c.errorFragment), std::string::npos) << request->error();
    EXPECT_EQ(request->error().empty(), c.result == HttpResult::Success);
    EXPECT_EQ(completions, 1);
  }
}

// Sends from an Update, then holds the frame until the worker has delivered: the request is
// still not done in that frame, and is done in the next one.
class SendInUpdate : public engine::Behaviour {
 public:
  std::string url;
  std::shared_ptr<HttpRequest> request;
  int sentIn = 0;
  // Starts as true so that the test fails if LateUpdate never gets to record the real answer.
  bool doneInSendFrame = true;

  void Update() override {
    // Update runs every frame, but only the first one sends.
    if (request) return;
    request = HttpRequest::Get(url);
    request->Send();
    sentIn = engine::Time::frameCount();
  }
  void LateUpdate() override {
    if (engine::Time::frameCount() != sentIn) return;
    // By now the outcome has been delivered within the sending frame. A request that still isn't
    // done shows the frame rule at work and not a slow transfer.
    WaitForWorkers();
    doneInSendFrame = request->isDone();
  }
};

TEST_F(HttpRequestTest, AFinishedTransferIsSeenDoneOnlyInTheNextFrame) {
  auto& sender = engine::GameObject::Create("Sender").AddComponent<SendInUpdate>();
  // Set before the first step, since the first Update already sends to it.
  sender.url = server.Url("/ok");
  stepper.Step();
  EXPECT_FALSE(sender.doneInSendFrame);
  stepper.Step();
  EXPECT_TRUE(sender.request->isDone());
  EXPECT_EQ(sender.request->result(), HttpResult::Success);
}

class Prober : public engine::Behaviour {
 public:
  std::optional<HttpResult> seen;
  std::string body;
  int sentIn = 0;
  int resumedIn = 0;

  // The url is taken by value because the coroutine can outlive the caller's temporary string. The
  // request is a local held across the co_await, which matters because dropping a request stops
  // its transfer.
  engine::Routine Probe(std::string url) {
    auto request = HttpRequest::Get(std::move(url));
    sentIn = engine::Time::frameCount();
    co_await request->SendAndWait();
    resumedIn = engine::Time::frameCount();
    seen = request->result();
    body = request->text();
  }
};

TEST_F(HttpRequestTest, ARoutineAwaitsItsRequest) {
  stepper.Step();
  auto& prober = engine::GameObject::Create("Prober").AddComponent<Prober>();
  prober.StartCoroutine(prober.Probe(server.Url("/ok")));
  EXPECT_FALSE(prober.seen);
  ASSERT_TRUE(stepper.StepUntil([&] { return prober.seen.has_value(); }, kLimit));
  EXPECT_EQ(*prober.seen, HttpResult::Success);
  EXPECT_EQ(prober.body, "hello");
  EXPECT_GT(prober.resumedIn, prober.sentIn);
}

TEST_F(HttpRequestTest, OnlyWebAddressesAreFetched) {
  // Two other schemes, then two texts without any scheme; each is refused for its form.
  for (const char* url : {"ftp://127.0.0.1/ok", "file:///etc/hostname", "", "127.0.0.1/ok"}) {
    SCOPED_TRACE(url);
    stepper.Step();
    auto request = HttpRequest::Get(url);
    const int sentIn = engine::Time::frameCount();
    request->Send();
    EXPECT_EQ(engine::HttpWorkers::Running(), 0u) << "no transfer is started";
    EXPECT_FALSE(request->isDone());
    stepper.Step();
    // A single step is enough, as no worker has to be waited for. Even a refusal known at once is
    // reported a frame later, like any other outcome.
    EXPECT_TRUE(request->isDone());
    EXPECT_GT(engine::Time::frameCount(), sentIn);
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_NE(request->error().find("Only http and https"), std::string::npos);
  }
  EXPECT_EQ(server.requests(), 0);
}

TEST_F(HttpRequestTest, AnAbortEndsTheRequestAsCancelledInALaterFrame) {
  auto request = HttpRequest::Get(server.Url("/hang"));
  request->Send();
  // Waits until the server has read the request, so the abort hits a transfer that is really under
  // way.
  ASSERT_TRUE(stepper.StepUntil([&] { return server.requests() == 1; }, kLimit));
  request->Abort();
  EXPECT_FALSE(request->isDone());
  StepUntilDone(request);
  EXPECT_EQ(request->result(), HttpResult::Cancelled);
  EXPECT_EQ(request->error(), "Request aborted");
  // The request can read as cancelled before its worker has wound down, so the worker is waited
  // for separately.
  WaitForWorkers();
  EXPECT_EQ(engine::HttpWorkers::Running(), 0u);
}

TEST_F(HttpRequestTest, AbortingBeforeSendingCancelsAndASecondSendOnlyWarns) {
  auto request = HttpRequest::Get(server.Url("/ok"));
  request->Abort();
  // The abort has already used up the request, so this Send only logs a warning and the server
  // never hears of it.
  request->Send();
  EXPECT_TRUE(engine::Debug::Contains("was already sent"));
  stepper.Step();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), HttpResult::Cancelled);
  EXPECT_EQ(server.requests(), 0);
}

TEST_F(HttpRequestTest, DroppingARequestStopsItsTransfer) {
  auto request = HttpRequest::Get(server.Url("/hang"));
  request->Send();
  ASSERT_TRUE(stepper.StepUntil([&] { return server.requests() == 1; }, kLimit));
  // Drops the test's only handle. The server never answers /hang, so it can't be a reply that ends
  // the worker.
  request.reset();
  WaitForWorkers();
  EXPECT_EQ(engine::HttpWorkers::Running(), 0u);
  // Further frames must cope with the request being gone; there is nothing to compare, they only
  // have to run through.
  stepper.Step(2);
}

}  // namespace
