/*
 * Records the game's analytics calls and turns payments on subscribed ads into revenue records.
 * SubscribeAd keeps one subscription per ad serial, hooks the ad's paid event and leaves the
 * counting to GameAnalyticsState::Report(). The shared state sits behind one non-recursive mutex
 * that Report() takes itself, so Report() is called with the lock released.
 */
#include "sdk/gameanalytics/GameAnalytics.h"

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"
#include "sdk/gameanalytics/GameAnalyticsState.h"

namespace sdk::gameanalytics {
namespace {

constexpr const char* kSdk = "gameanalytics";

}  // namespace

void GameAnalytics::Initialize() {
  GameAnalyticsState& s = GameAnalyticsState::Get();
  const engine::Settings settings = engine::Settings::Current();
  // Both keys must be non-empty; one alone counts as missing.
  const bool keys =
      !settings.SdkKey(kGameKeySetting).empty() && !settings.SdkKey(kSecretKeySetting).empty();
  {
    std::lock_guard lock(s.mutex);
    s.initialized = true;
    s.keysSet = keys;
    ++s.initializeCalls;
  }
  Journal::Record(kSdk, "Initialize", keys ? "keys set" : "keys missing");
  if (!keys && StandIns::defaultFace())
    engine::Debug::Log("Game analytics: no keys in the settings; revenue stays on this device");
}

bool GameAnalytics::initialized() {
  GameAnalyticsState& s = GameAnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  return s.initialized;
}

void GameAnalytics::SubscribeMediationImpressions(const std::string& platform) {
  GameAnalyticsState& s = GameAnalyticsState::Get();
  Journal::Record(kSdk, "SubscribeMediationImpressions", platform);
  std::lock_guard lock(s.mutex);
  s.mediation.push_back(platform);
}

void GameAnalytics::SubscribeAd(const std::string& adUnitId,
                                const std::shared_ptr<sdk::ads::Ad>& ad) {
  GameAnalyticsState& s = GameAnalyticsState::Get();
  if (!ad) {
    Journal::Record(kSdk, "SubscribeAd", adUnitId + ": no ad");
    return;
  }
  Journal::Record(kSdk, "SubscribeAd", adUnitId + " " + sdk::ads::ToString(ad->format()));
  std::shared_ptr<Subscription> subscription;
  bool fresh = false;
  {
    std::lock_guard lock(s.mutex);
    // operator[] makes an empty slot for a serial not seen before, and that marks the subscription
    // as fresh. A repeat keeps the first unit id and adds no second listener.
    std::shared_ptr<Subscription>& slot = s.subscriptions[ad->serial()];
    fresh = !slot;
    if (fresh) slot = std::make_shared<Subscription>(Subscription{ad, adUnitId, 0});
    subscription = slot;
  }
  if (fresh) {
    // The listener holds the subscription weakly, so once Clear() has dropped it a later payment
    // reports nothing.
    std::weak_ptr<Subscription> weak = subscription;
    ad->onPaid.AddListener([weak](const sdk::ads::AdValue&) {
      if (auto live = weak.lock()) GameAnalyticsState::Get().Report(*live);
    });
  }
  // Catches up on impressions paid before the listener existed; on a repeat the reported count
  // keeps old ones out.
  s.Report(*subscription);
}

}  // namespace sdk::gameanalytics
