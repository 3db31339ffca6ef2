/*
 * Takes the attribution wrapper through start-up against a scriptable backend and checks
 * everything that comes out: callback codes, stored impressions, log lines and journal lines. A
 * Results object builds the settings and collects both callbacks, while a Stepper advances the
 * frames in which those callbacks arrive. The backend is then asked what it was handed. Logging
 * and the journal are checked as well, because the app key must not show up in either.
 */
#include "sdk/attribution/Attribution.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Stepper.h"
#include "sdk/attribution/AttributionBackend.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"

namespace sdk::attribution {
namespace {

// Contains the word SECRET so that the last test can search for a fragment as well as the whole
// text, which also catches a key logged in part.
constexpr const char* kSecret = "AK-7f3e-SECRET-91c2";

// Collects what both callbacks deliver. The lambdas made in Settings() capture this, so the object
// has to stay in place and outlive every step that may still deliver a result; a copy would not
// receive anything from settings made earlier.
struct Results {
  std::vector<int> init;
  std::vector<std::pair<int, std::string>> attribution;

  InitSettings Settings(bool logging) {
    InitSettings s;
    s.debugMode = logging;
    s.logEnabled = logging;
    s.onInitCompleted = [this](int code) { init.push_back(code); };
    s.onAttribution = [this](int code, const std::string& data) {
      attribution.emplace_back(code, data);
    };
    return s;
  }
};

// Looks for a substring in each line, so a match anywhere within a longer message counts.
bool LogMentions(const std::string& text) {
  for (const auto& line : engine::Debug::Lines())
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

TEST(Attribution, InitialisationReportsItsResultThenTheAttribution) {
  engine::testing::Stepper stepper;
  Results results;
  Attribution::PreInitialize("key");
  Attribution::Initialize("key", results.Settings(false), {true, 0, "", {}, {}});
  // Checked before any frame has run: the result must not be raised from inside Initialize itself.
  // The first step then brings the code and the second the attribution.
  EXPECT_TRUE(results.init.empty());
  stepper.Step();
  EXPECT_EQ(results.init, (std::vector<int>{Attribution::kSuccess}));
  EXPECT_TRUE(results.attribution.empty()) << "the attribution comes after the initialisation";
  stepper.Step();
  ASSERT_EQ(results.attribution.size(), 1u);
  EXPECT_EQ(results.attribution[0].first, 0);
  EXPECT_TRUE(Attribution::initialized());
  EXPECT_TRUE(AttributionBackend::preInitialized());
  EXPECT_EQ(AttributionBackend::initializeCalls(), 1);
  EXPECT_TRUE(AttributionBackend::LastRemoteConfig()->enabled);
  EXPECT_FALSE(AttributionBackend::LastSettings()->debugMode);
  EXPECT_TRUE(engine::Debug::Lines().empty()) << "logging off: the SDK says nothing";
}

TEST(Attribution, AFailedOrKeylessInitialisationGivesItsCodeAndNoAttribution) {
  engine::testing::Stepper stepper;
  Results keyless;
  Attribution::Initialize("", keyless.Settings(false), {});
  Results failed;
  // Pushed after the keyless call so that the 42 is there for the second Initialize, while the
  // first must report kMissingAppKey.
  AttributionBackend::InitResult().Push(42);
  Attribution::Initialize("key", failed.Settings(false), {});
  // A successful start needs two frames for its attribution, so three leave room for an unwanted
  // one to show up.
  stepper.Step(3);
  EXPECT_EQ(keyless.init, (std::vector<int>{Attribution::kMissingAppKey}));
  EXPECT_EQ(failed.init, (std::vector<int>{42}));
  EXPECT_TRUE(keyless.attribution.empty());
  EXPECT_TRUE(failed.attribution.empty());
  EXPECT_FALSE(Attribution::initialized());
}

TEST(Attribution, ImpressionRecordsAreKeptInOrderBeforeAndAfterTheInitialisation) {
  engine::testing::Stepper stepper;
  AdImpression first;
  first.ad_platform = "Source A";
  first.mediation_platform = "admob";
  first.ad_id = "unit-1";
  first.ad_ecpm = 2.5;
  first.currency_type = "USD";
  first.is_rendered = true;
  // Stored in a variant as a double and read back below with std::get<double>, which throws if the
  // value has become another type.
  first.customProperties["custom_ad_impression"] = 0.0025;
  Attribution::TrackAdImpression(first);
  Results results;
  Attribution::Initialize("key", results.Settings(false), {});
  stepper.Step();
  AdImpression second = first;
  second.ad_id = "unit-2";
  Attribution::TrackAdImpression(second);

  auto records = AttributionBackend::Impressions();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].ad_id, "unit-1");
  EXPECT_DOUBLE_EQ(std::get<double>(records[0].customProperties.at("custom_ad_impression")),
                   0.0025);
  EXPECT_EQ(records[1].ad_id, "unit-2");
  auto lines = Journal::Lines("attribution");
  // Only the suffix tells the two impressions apart in time: the first was tracked before
  // Initialize. Using front and back allows other journal lines in between.
  EXPECT_EQ(lines.front(),
            "TrackAdImpression: Source A unit-1 ecpm 2.5 USD (before initialisation)");
  EXPECT_EQ(lines.back(), "TrackAdImpression: Source A unit-2 ecpm 2.5 USD");
}

TEST(Attribution, TheAppKeyComesFromTheSettingsAndIsNeverLoggedOrJournaled) {
  for (Face face : {Face::Scripted, Face::Default}) {
    engine::testing::Stepper stepper;
    // Set once the stepper exists and anew in each round, since the end of a stepper puts the face
    // back to Scripted.
    StandIns::SetFace(face);
    engine::Settings::LoadFromText(
        std::string(R"({"sdkKeys": {"attributionAppKey": ")") + kSecret + R"("}})", "test");
    const std::string key = Attribution::AppKeyFromSettings();
    // Stops here if the key was not read, as the checks for its absence below would then pass
    // without proving anything.
    ASSERT_EQ(key, kSecret);
    Results results;
    Attribution::PreInitialize(key);
    Attribution::Initialize(key, results.Settings(true), {true, 0, "", {}, {}});
    Attribution::TrackAdImpression({});
    // Stepping and waiting are done twice because a frame can hand work to a worker, and that
    // worker's result may need a further frame to reach the main thread.
    stepper.Step(3);
    Dispatcher::WaitForWorkers();
    stepper.Step(3);
    Dispatcher::WaitForWorkers();

    EXPECT_EQ(results.init, (std::vector<int>{Attribution::kSuccess}));
    // Shows that logging really is on, which gives the two negative checks that follow their
    // meaning.
    EXPECT_TRUE(LogMentions("app key set")) << "logging on: the SDK speaks";
    EXPECT_FALSE(LogMentions(kSecret));
    EXPECT_FALSE(LogMentions("SECRET"));
    EXPECT_FALSE(Journal::Contains(kSecret));
    EXPECT_TRUE(AttributionBackend::AppKeyMatches(kSecret));
    EXPECT_FALSE(AttributionBackend::AppKeyMatches("other"));
    engine::Settings::Reset();
  }
}

}  // namespace
}  // namespace sdk::attribution
