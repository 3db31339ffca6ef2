#include "game/ConnectionDetector/ConnectionDetector.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/Application.h"
#include "engine/platform/http/HttpWorkers.h"
#include "engine/testing/LogLines.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "tests/engine/platform/http/LoopbackServer.h"

namespace {

using CorvaneAssets::Networking::ConnectionDetector;
using engine::testing::WarningCount;
using engine::testing::Warnings;

constexpr const char* kFailed = "Web Request Failed : ";

void SetNetwork(bool on) {
  engine::Application::SetInternetReachability(
      on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
         : engine::NetworkReachability::NotReachable);
}

class ConnectionDetectorTest : public ::testing::Test {
 protected:
  // Frames that each begin once every transfer under way has delivered, so a probe's answer
  // lands in a fixed frame: sent in frame n, done in n + 1, seen by the loop in n + 2.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine::HttpWorkers::WaitUntilIdle();
      stepper.Step();
    }
  }
  void StepFor(double seconds) {
    const double end = stepper.clock().Seconds() + seconds - 1e-9;
    while (stepper.clock().Seconds() < end) Step();
  }
  // Requests the server has read, once the transfers under way are over.
  int Requests() {
    engine::HttpWorkers::WaitUntilIdle();
    return server.requests();
  }

  ConnectionDetector& MakeDetector(const std::string& path, float delay,
                                   const std::string& name = "Detector") {
    auto& detector = engine::GameObject::Create(name).AddComponent<ConnectionDetector>();
    detector._probeUrl = server.Url(path);
    detector._networkCheckDelay = delay;
    return detector;
  }

  engine::testing::Stepper stepper{0.02};
  LoopbackServer server;
};

struct ProbeCase {
  const char* name;
  const char* path;
  bool available;
  const char* warning;  // a fragment of the warning's text; empty when none is expected
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
  *os << c.name;
}

class ProbeOutcomeTest : public ConnectionDetectorTest,
                         public ::testing::WithParamInterface<ProbeCase> {};

// A stalled server is given up on after the time limit, which is wall time: the loop is
// stepped until the probe has ended, within a bound, never by a fixed count of frames.
TEST_P(ProbeOutcomeTest, EachAnswerSetsAvailableAndTheNextProbeFollowsTheDelay) {
  const ProbeCase& c = GetParam();
  ConnectionDetector& detector = MakeDetector(c.path, 1.0f);
  detector._probeTimeout = 0.3f;
  const auto probeEnded = [&] { return detector.Available() || WarningCount(kFailed) > 0; };

  ASSERT_TRUE(stepper.StepUntil(probeEnded, 1e5));
  EXPECT_EQ(detector.Available(), c.available);
  EXPECT_EQ(Requests(), 1);
  if (*c.warning) {
    ASSERT_EQ(WarningCount(kFailed), 1);
    EXPECT_NE(Warnings(kFailed)[0].find(c.warning), std::string::npos) << Warnings(kFailed)[0];
  } else {
    EXPECT_EQ(WarningCount(kFailed), 0);
  }
  EXPECT_TRUE(stepper.StepUntil([&] { return server.requests() == 2; }, 1e5))
      << "a failed probe is retried after the delay like a successful one";
}

INSTANTIATE_TEST_SUITE_P(Answers, ProbeOutcomeTest,
                         ::testing::Values(ProbeCase{"ok200", "/ok", true, ""},
                                           ProbeCase{"error500", "/error", false, "500"},
                                           ProbeCase{"neverAnswers", "/hang", false, "timeout"}),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ConnectionDetectorTest, AnAddressThatIsNotOnTheWebFailsTheProbe) {
  ConnectionDetector& detector = MakeDetector("/ok", 100.0f);
  detector._probeUrl = "file:///etc/passwd";
  Step(3);
  EXPECT_FALSE(detector.Available());
  ASSERT_EQ(WarningCount(kFailed), 1);
  EXPECT_EQ(Requests(), 0);
}

TEST_F(ConnectionDetectorTest, NoRequestWithoutANetworkAndTheFlagFollowsTheDevice) {
  SetNetwork(false);
  ConnectionDetector& detector = MakeDetector("/ok", 100.0f);
  Step(30);
  EXPECT_FALSE(detector.Available());
  EXPECT_FALSE(detector.InternetReachable());
  EXPECT_EQ(Requests(), 0);

  SetNetwork(true);
  EXPECT_TRUE(detector.InternetReachable());
  Step(2);
  EXPECT_FALSE(detector.Available()) << "only a finished probe raises it";
  Step();
  EXPECT_TRUE(detector.Available());

  SetNetwork(false);
  EXPECT_FALSE(detector.Available()) << "dropped as soon as the device reports the loss";
  Step(5);
  EXPECT_FALSE(detector.Available());

  SetNetwork(true);
  EXPECT_FALSE(detector.Available()) << "back only after the next successful probe";
  Step(2);
  EXPECT_FALSE(detector.Available());
  EXPECT_EQ(Requests(), 2);
  Step();
  EXPECT_TRUE(detector.Available());
}

// With no delay the loop is back at its network wait in the frame each probe ends; a network
// lost while the probe was under way must not leave the flag standing for the network's return.
TEST_F(ConnectionDetectorTest, ANetworkLostAsTheCountEndsLeavesTheFlagDown) {
  ConnectionDetector& detector = MakeDetector("/ok", 0.0f);
  Step(3);
  ASSERT_TRUE(detector.Available());
  SetNetwork(false);
  Step(5);
  EXPECT_EQ(Requests(), 2) << "the probe under way ended, and no other started";
  EXPECT_EQ(WarningCount(kFailed), 0);

  SetNetwork(true);
  EXPECT_FALSE(detector.Available());
  Step(2);
  EXPECT_FALSE(detector.Available());
  Step();
  EXPECT_TRUE(detector.Available());
}

TEST_F(ConnectionDetectorTest, AFailedProbeWarnsAndWaitsTheWholeDelay) {
  ConnectionDetector& detector = MakeDetector("/error", 1.0f);
  Step(3);
  EXPECT_FALSE(detector.Available());
  EXPECT_EQ(WarningCount(kFailed), 1);
  StepFor(0.9);
  EXPECT_EQ(Requests(), 1) << "no sooner retry";
  StepFor(0.2);
  EXPECT_EQ(Requests(), 2);
  Step(2);
  EXPECT_EQ(WarningCount(kFailed), 2);
  EXPECT_FALSE(detector.Available());
}

TEST_F(ConnectionDetectorTest, WithNoDelayEachProbeFollowsTheLastAtOnce) {
  ConnectionDetector& detector = MakeDetector("/ok", 0.0f);
  Step(3);
  EXPECT_TRUE(detector.Available());
  for (int probe = 2; probe <= 5; ++probe) {
    SCOPED_TRACE(probe);
    EXPECT_EQ(Requests(), probe) << "sent in the frame the last one was seen done";
    Step(2);
    EXPECT_TRUE(detector.Available());
  }
}

TEST_F(ConnectionDetectorTest, FrozenGameTimeHoldsTheCountButNotTheNetworkCheck) {
  ConnectionDetector& detector = MakeDetector("/ok", 0.5f);
  Step(3);
  ASSERT_TRUE(detector.Available());
  engine::Time::SetTimeScale(0.0f);
  StepFor(5.0);
  EXPECT_EQ(Requests(), 1) << "the count stands still, so no new probe";
  EXPECT_TRUE(detector.Available());

  SetNetwork(false);
  Step();
  EXPECT_FALSE(detector.Available());
  SetNetwork(true);
  Step(3);
  EXPECT_EQ(Requests(), 2) << "the loss ended the count: the network's return probes at once";
  EXPECT_TRUE(detector.Available());
}

// Records when its routines went on past the detector's waits.
class Waiter : public engine::Behaviour {
 public:
  int connected = 0;
  int disconnected = 0;

  engine::Routine AwaitConnection() {
    co_await ConnectionDetector::Main->WaitForConnection;
    ++connected;
  }
  engine::Routine AwaitDisconnection() {
    co_await ConnectionDetector::Main->WaitForDisconnection;
    ++disconnected;
  }
};

TEST_F(ConnectionDetectorTest, WaitsAlreadyMetGoOnAtOnceAndOneWaitServesManyRoutines) {
  MakeDetector("/ok", 100.0f);
  auto& waiter = engine::GameObject::Create("Waiter").AddComponent<Waiter>();
  waiter.StartCoroutine(waiter.AwaitDisconnection());
  EXPECT_EQ(waiter.disconnected, 1) << "offline from the start: no frame is waited";

  // These began waiting before the probe loop, so they were polled just before it raised the
  // flag: they go on in the next frame, all together.
  for (int i = 0; i < 3; ++i) waiter.StartCoroutine(waiter.AwaitConnection());
  Step(3);
  ASSERT_TRUE(ConnectionDetector::Main->Available());
  EXPECT_EQ(waiter.connected, 0);
  Step();
  EXPECT_EQ(waiter.connected, 3) << "every routine on the one wait goes on in the same frame";

  waiter.StartCoroutine(waiter.AwaitConnection());
  EXPECT_EQ(waiter.connected, 4) << "online already: no frame is waited";

  waiter.StartCoroutine(waiter.AwaitDisconnection());
  waiter.StartCoroutine(waiter.AwaitDisconnection());
  Step(5);
  EXPECT_EQ(waiter.disconnected, 1);
  SetNetwork(false);
  Step();
  EXPECT_EQ(waiter.disconnected, 3);
}

TEST_F(ConnectionDetectorTest, ALaterDetectorDestroysItsOwnObjectAndStartsNoLoop) {
  ConnectionDetector& first = MakeDetector("/ok", 100.0f);
  Step(3);
  ASSERT_TRUE(first.Available());

  ConnectionDetector& later = MakeDetector("/error", 0.0f, "LaterDetector");
  const engine::Ref<engine::GameObject> laterObject(&later.gameObject());
  Step(10);
  EXPECT_FALSE(laterObject);
  EXPECT_EQ(ConnectionDetector::Main.get(), &first);
  EXPECT_TRUE(first.Available());
  EXPECT_EQ(Requests(), 1);
  EXPECT_EQ(WarningCount(kFailed), 0);
}

}  // namespace
