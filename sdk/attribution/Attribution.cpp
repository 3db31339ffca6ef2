/*
 * Takes the game's calls to the attribution SDK, stores what they carry in the shared
 * AttributionState and leaves a journal entry for each step. Initialize runs in two stages: it
 * takes an initialisation reply and schedules its completion, and a successful completion then
 * takes the attribution reply and schedules that delivery. A reply marked as not answering ends
 * the chain there, without a callback. Callbacks run from scheduled work with the state's mutex
 * released.
 */
#include "sdk/attribution/Attribution.h"

#include <sstream>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "sdk/attribution/AttributionState.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"

namespace sdk::attribution {
namespace {

constexpr const char* kSdk = "attribution";

const char* KeyState(const std::string& key) {
  return key.empty() ? "app key missing" : "app key set";
}

const char* OnOff(bool on) {
  return on ? "on" : "off";
}

// Locks the state's mutex itself, so neither this nor Say may be called while that mutex is held.
bool Logging() {
  AttributionState& s = AttributionState::Get();
  std::lock_guard lock(s.mutex);
  return s.logEnabled;
}

// The SDK's own console line, when its logging is on.
void Say(const std::string& line) {
  if (Logging()) engine::Debug::Log("Attribution: " + line);
}

// Called after a successful initialisation, so a failed one leaves the queued attribution replies
// for a later attempt.
void DeliverAttribution(const std::function<void(int, const std::string&)>& onAttribution) {
  AttributionState& s = AttributionState::Get();
  Reply<AttributionResult> reply = s.attribution.Take().value_or(
      Reply<AttributionResult>{{0, AttributionState::kOrganicData}, Timing::Worker(), true});
  if (!reply.answers) {
    Journal::Record(kSdk, "Attribution", "no answer");
    return;
  }
  Dispatcher::Schedule(reply.timing, [result = reply.value, onAttribution] {
    Journal::Record(kSdk, "Attribution", "code " + std::to_string(result.code));
    Say("attribution result " + std::to_string(result.code));
    if (onAttribution) onAttribution(result.code, result.data);
  });
}

}  // namespace

std::string Attribution::AppKeyFromSettings() {
  return engine::Settings::Current().SdkKey(kAppKeySetting);
}

void Attribution::PreInitialize(const std::string& appKey) {
  AttributionState& s = AttributionState::Get();
  Journal::Record(kSdk, "PreInitialize", KeyState(appKey));
  std::lock_guard lock(s.mutex);
  s.appKey = appKey;
  s.preInitialized = true;
}

// Replaces the key given to PreInitialize, even with an empty one. The count goes up for each
// call, whether or not it succeeds.
void Attribution::Initialize(const std::string& appKey, const InitSettings& settings,
                             const RemoteConfigSettings& remoteConfig) {
  AttributionState& s = AttributionState::Get();
  {
    std::lock_guard lock(s.mutex);
    s.appKey = appKey;
    s.logEnabled = settings.logEnabled;
    s.settings = settings;
    s.remoteConfig = remoteConfig;
    ++s.initializeCalls;
  }
  Journal::Record(kSdk, "Initialize",
                  std::string(KeyState(appKey)) + ", debug " + OnOff(settings.debugMode) +
                      ", logging " + OnOff(settings.logEnabled) + ", remote config " +
                      OnOff(remoteConfig.enabled));
  Say(std::string("initialising, ") + KeyState(appKey));
  // Take gives nothing just in the default face with an empty queue; the fallback then succeeds on
  // a worker thread.
  Reply<int> reply = s.initResult.Take().value_or(Reply<int>{kSuccess, Timing::Worker(), true});
  if (!reply.answers) {
    Journal::Record(kSdk, "Initialize", "no answer");
    return;
  }
  // A missing key overrides only a success: with an empty key, reply 0 becomes 101, while a
  // scripted 7 stays 7.
  const int code = appKey.empty() && reply.value == kSuccess ? kMissingAppKey : reply.value;
  // The callbacks are captured as copies because this work runs after Initialize has returned,
  // when the caller's settings may be gone.
  Dispatcher::Schedule(reply.timing, [code, onInit = settings.onInitCompleted,
                                      onAttribution = settings.onAttribution] {
    AttributionState& state = AttributionState::Get();
    {
      // Set before onInit runs, so a callback that asks initialized() sees the new result. The
      // lock ends first, since that call takes the same mutex. A later failed initialisation sets
      // the flag back to false.
      std::lock_guard lock(state.mutex);
      state.initialized = code == kSuccess;
    }
    Journal::Record(kSdk, "InitCompleted", "code " + std::to_string(code));
    Say("initialisation finished with code " + std::to_string(code));
    if (onInit) onInit(code);
    if (code == kSuccess) DeliverAttribution(onAttribution);
  });
}

bool Attribution::initialized() {
  AttributionState& s = AttributionState::Get();
  std::lock_guard lock(s.mutex);
  return s.initialized;
}

void Attribution::TrackAdImpression(const AdImpression& impression) {
  AttributionState& s = AttributionState::Get();
  bool before = false;
  {
    // The flag is read and the record added under one lock, so the journal's "before
    // initialisation" note fits the moment the record was stored.
    std::lock_guard lock(s.mutex);
    before = !s.initialized;
    s.impressions.push_back(impression);
  }
  std::ostringstream detail;
  // The stream prints six significant digits, so an ecpm of 0.01234567 reads 0.0123457 in the
  // journal; the stored record keeps the full value.
  detail << impression.ad_platform << " " << impression.ad_id << " ecpm " << impression.ad_ecpm
         << " " << impression.currency_type << (before ? " (before initialisation)" : "");
  Journal::Record(kSdk, "TrackAdImpression", detail.str());
  Say("ad impression tracked");
}

}  // namespace sdk::attribution
