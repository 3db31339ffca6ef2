#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "game/AdMob/AdManager.h"
#include "game/AdMob/AdMobInitialization.h"
#include "game/AdMob/AppOpenedAd.h"
#include "game/AdMob/BannerAd.h"
#include "game/AdMob/InterstitialRewardedAd.h"
#include "game/AdMob/InterstitiallAd.h"
#include "game/AdMob/RewardeddAd.h"
#include "game/AdMob/Scripts/NativeAd.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "sdk/ads/AdsNetwork.h"

namespace admob_test {

using CorvaneAssets::AdMob::AdManager;
using CorvaneAssets::AdMob::AdMobInitialization;
using CorvaneAssets::AdMob::AppOpenedAd;
using CorvaneAssets::AdMob::BannerAd;
using CorvaneAssets::AdMob::InterstitiallAd;
using CorvaneAssets::AdMob::InterstitialRewardedAd;
using CorvaneAssets::AdMob::NativeAd;
using CorvaneAssets::AdMob::RewardeddAd;
using CorvaneAssets::Networking::ConnectionDetector;
using Lines = std::vector<std::string>;

// The one place the tests tell the detector whether the device is online.
inline void SetOnline(bool online) {
  engine::Application::SetInternetReachability(
      online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
             : engine::NetworkReachability::NotReachable);
  if (ConnectionDetector::Main) ConnectionDetector::Main->SetAvailableForTesting(online);
}

inline int Frame() {
  return engine::Time::frameCount();
}

// What happened, in order, each entry with the frame it happened in: "name@frame".
struct Recorder {
  Lines entries;

  AdManager::Callback Callback(const std::string& name) {
    return [this, name] { entries.push_back(name + "@" + std::to_string(Frame())); };
  }
  // Every event of the set, as "<prefix>.<event>".
  void Watch(AdManager::AdEvents& events, const std::string& prefix) {
    const std::pair<engine::Event<>*, const char*> all[] = {
        {&events.OnAdRequested, "OnAdRequested"},
        {&events.OnAdLoadSuccess, "OnAdLoadSuccess"},
        {&events.OnAdLoadFail, "OnAdLoadFail"},
        {&events.OnAdCalled, "OnAdCalled"},
        {&events.OnAdOpen, "OnAdOpen"},
        {&events.OnAdClose, "OnAdClose"},
        {&events.OnAdViewSuccess, "OnAdViewSuccess"},
        {&events.OnAdViewFail, "OnAdViewFail"},
        {&events.OnRewardGranted, "OnRewardGranted"}};
    for (const auto& [event, name] : all) event->AddListener(Callback(prefix + "." + name));
  }
  // The entries without their frames.
  Lines Names() const {
    Lines names;
    for (const auto& e : entries) names.push_back(e.substr(0, e.find('@')));
    return names;
  }
  void Clear() { entries.clear(); }
};

inline std::vector<std::string> ConsoleLines() {
  std::vector<std::string> lines;
  for (const auto& line : engine::Debug::Lines()) lines.push_back(line.text);
  return lines;
}

inline int CountLine(const std::string& text) {
  int count = 0;
  for (const auto& line : engine::Debug::Lines()) count += line.text == text;
  return count;
}

inline bool HasLineStartingWith(const std::string& prefix) {
  for (const auto& line : engine::Debug::Lines())
    if (line.text.starts_with(prefix)) return true;
  return false;
}

// The units asked for so far, in order.
inline Lines RequestedUnits() {
  Lines units;
  for (const auto& r : sdk::ads::AdsNetwork::Requests()) units.push_back(r.adUnitId);
  return units;
}

// The toolkit as the services object holds it: the manager with the consent component and the
// six format controllers below it, and the connectivity detector beside it.
struct Toolkit {
  engine::Ref<AdManager> manager;
  engine::Ref<AdMobInitialization> consent;
  engine::Ref<InterstitiallAd> interstitial;
  engine::Ref<RewardeddAd> rewarded;
  engine::Ref<InterstitialRewardedAd> rewardedInterstitial;
  engine::Ref<AppOpenedAd> appOpen;
  engine::Ref<BannerAd> banner;
  engine::Ref<NativeAd> native;

  struct Options {
    float loadRequestsDelay = 0.0f;
    std::vector<InterstitiallAd::InterstitialAdUnit> interstitialUnits{{"inter-0"}, {"inter-1"}};
    std::vector<RewardeddAd::RewardedAdUnit> rewardedUnits{
        {"rewarded-0"}, {"rewarded-1", true}, {"rewarded-2"}};
    std::vector<InterstitialRewardedAd::RewardedInterstitialAdUnit> rewardedInterstitialUnits{
        {"rinter-0"}, {"rinter-1"}};
    std::vector<AppOpenedAd::AppOpenAdUnit> appOpenUnits{{"appopen-0"}, {"appopen-1"}};
    std::vector<BannerAd::BannerAdUnit> bannerUnits{
        {"banner-0", false, sdk::ads::AdPosition::Bottom, BannerAd::BannerType::Adaptive},
        {"banner-1", true, sdk::ads::AdPosition::Top, BannerAd::BannerType::Rectangle},
        {"banner-2", false, sdk::ads::AdPosition::Center, BannerAd::BannerType::Normal}};
    std::vector<NativeAd::NativeAdUnit> nativeUnits{{"native-0"}, {"native-1"}};
    std::vector<sdk::ads::NativeAdOptions> nativeOptions{sdk::ads::NativeAdOptions{}};
    std::vector<NativeAd::NativeAdTemplate> nativeTemplates{NativeAd::NativeAdTemplate{}};
    bool withConsent = true;
  };

  static Toolkit Build(const Options& options) {
    if (!ConnectionDetector::Main)
      engine::GameObject::Create("Detector").AddComponent<ConnectionDetector>();
    // Offline until the test says otherwise; no probe goes out.
    SetOnline(false);
    auto& root = engine::GameObject::Create("AdManager");
    root.SetActive(false);
    Toolkit kit;
    kit.manager = &root.AddComponent<AdManager>();
    kit.manager->_loadRequestsDelay = options.loadRequestsDelay;
    if (options.withConsent)
      kit.consent = &engine::GameObject::Create("AdMobInitialization", &root.transform())
                         .AddComponent<AdMobInitialization>();
    auto& inter = engine::GameObject::Create("InterstitiallAd", &root.transform())
                      .AddComponent<InterstitiallAd>();
    inter._interstitialAdUnits = options.interstitialUnits;
    kit.interstitial = &inter;
    auto& rewarded =
        engine::GameObject::Create("RewardeddAd", &root.transform()).AddComponent<RewardeddAd>();
    rewarded._rewardedAdUnits = options.rewardedUnits;
    kit.rewarded = &rewarded;
    auto& rinter = engine::GameObject::Create("InterstitialRewardedAd", &root.transform())
                       .AddComponent<InterstitialRewardedAd>();
    rinter._rewardedInterstitialAdUnits = options.rewardedInterstitialUnits;
    kit.rewardedInterstitial = &rinter;
    auto& appOpen =
        engine::GameObject::Create("AppOpenedAd", &root.transform()).AddComponent<AppOpenedAd>();
    appOpen._appOpenAdUnits = options.appOpenUnits;
    kit.appOpen = &appOpen;
    auto& banner =
        engine::GameObject::Create("BannerAd", &root.transform()).AddComponent<BannerAd>();
    banner._bannerAdUnits = options.bannerUnits;
    kit.banner = &banner;
    auto& native =
        engine::GameObject::Create("NativeAd", &root.transform()).AddComponent<NativeAd>();
    native._nativeAdUnits = options.nativeUnits;
    native._nativeAdOptions = options.nativeOptions;
    native._nativeAdTemplates = options.nativeTemplates;
    kit.native = &native;
    root.SetActive(true);
    return kit;
  }
  static Toolkit Build() { return Build(Options{}); }
};

// A clean engine with the toolkit online and initialised (consent not required).
class OnlineToolkit {
 public:
  explicit OnlineToolkit(double frameTime = 1.0 / 60.0,
                         const Toolkit::Options& options = Toolkit::Options{})
      : stepper(frameTime) {
    kit = Toolkit::Build(options);
    SetOnline(true);
    initialized = stepper.StepUntil([this] { return kit.manager->CanShowAd(); }, 5.0);
    stepper.Step();
    engine::Debug::ClearLines();
  }

  engine::testing::Stepper stepper;
  Toolkit kit;
  bool initialized = false;
};

}  // namespace admob_test
