#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/Session.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace ads_test {

using CorvaneAssets::Firebase::FirebaseManager;
using Mirthwood::Monetization::AD_TYPE;
using Mirthwood::Monetization::AdsManager;
using Events = std::vector<std::string>;

// A network the facade does not know: the slot's operations answer false or do nothing.
inline constexpr AD_TYPE kNoNetwork = static_cast<AD_TYPE>(1);

// The analytics events in order, without the sender the console line names.
inline Events Logged() {
  constexpr std::string_view prefix = "Logging Firebase event ";
  Events events;
  for (const auto& line : engine::Debug::Lines()) {
    if (!line.text.starts_with(prefix)) continue;
    std::string event = line.text.substr(prefix.size());
    events.push_back(event.substr(0, event.rfind(" by ")));
  }
  return events;
}

inline int Shows(const std::string& format) {
  int shows = 0;
  for (const auto& line : engine::Debug::Lines())
    shows += line.text.starts_with("Admob - Showing " + format + " ad at index : ");
  return shows;
}

// The toolkit online and initialised, the analytics manager with the remote defaults a test
// gives, and the facade with its overlay and the session on one object, as the services hold
// them. Nothing is loaded until the test asks.
class Facade : public admob_test::OnlineToolkit {
 public:
  struct Options {
    std::vector<FirebaseManager::DefaultValue> remote;
    float adLoadingWait = 0.0f;
    // The stored main-mode level when the facade is made; none when negative.
    int classicLevel = -1;
  };

  static std::vector<FirebaseManager::DefaultValue> AdsOn() {
    using Type = FirebaseManager::DefaultValue::ValueType;
    return {{"AllAds", "true", Type::Bool},
            {"InterstitialAdTimerOn", "true", Type::Bool},
            {"InterstitialTimer", "30", Type::Long}};
  }

  explicit Facade(const Options& options = {AdsOn(), 0.0f, -1}) : OnlineToolkit(0.05) {
    if (options.classicLevel >= 0)
      engine::PlayerPrefs::SetInt("ClassicLevel", options.classicLevel);
    auto& analytics = engine::GameObject::Create("Analytics");
    analytics.SetActive(false);
    analytics.AddComponent<FirebaseManager>()._defaultValues = options.remote;
    analytics.SetActive(true);
    auto& object = engine::GameObject::Create("Facade");
    object.SetActive(false);
    overlay = &engine::GameObject::Create("AdLoading", &object.transform());
    overlay->SetActive(false);
    facade = &object.AddComponent<AdsManager>();
    facade->adLoading = overlay;
    facade->adLoadingWait = options.adLoadingWait;
    session = &object.AddComponent<Session>();
    object.SetActive(true);
    remoteIn = stepper.StepUntil(
        [] { return FirebaseManager::Main && FirebaseManager::Main->dataLoaded(); }, 5.0);
    stepper.Step();
    engine::Debug::ClearLines();
  }

  // Loads the interstitial unit 0 and the rotation's rewarded unit; true once both are ready.
  bool LoadBoth() {
    kit.manager->LoadInterstitialAd(0);
    kit.manager->LoadRewardedAd(-1);
    return stepper.StepUntil(
        [this] {
          return kit.manager->IsInterstitialAvailable(-1) && kit.manager->IsRewardedAvailable(-1);
        },
        2.0);
  }

  admob_test::Recorder log;
  engine::Ref<engine::GameObject> overlay;
  engine::Ref<AdsManager> facade;
  engine::Ref<Session> session;
  bool remoteIn = false;
};

}  // namespace ads_test
