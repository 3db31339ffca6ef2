/*
 * Fills the services object with the ad components and their unit tables. The manager goes on
 * first, because the delayed first loads bind to it. FirstLoad wraps one opening request as a list
 * element, and Child makes a child object and hands back its component, so a table can be assigned
 * in the same statement.
 */
#include "content/scenes/AdToolkit.h"

#include "content/tables/AdUnits.h"
#include "engine/core/GameObject.h"
#include "game/AdMob/AdManager.h"
#include "game/AdMob/AdMobInitialization.h"
#include "game/AdMob/AppOpenedAd.h"
#include "game/AdMob/BannerAd.h"
#include "game/AdMob/Scripts/NativeAd.h"

namespace content {
namespace {

using CorvaneAssets::AdMob::AdManager;
using CorvaneAssets::AdMob::AdMobInitialization;

// A list element that calls the manager, while it still exists.
AdMobInitialization::OnInitializedEvent FirstLoad(AdManager& manager, float delay,
                                                  void (*load)(AdManager&)) {
  AdMobInitialization::OnInitializedEvent element;
  element.Delay = delay;
  // The load is a plain function pointer, so the lambdas passed in cannot capture anything; each
  // one fixes its own index argument. The manager is reached through a Ref tested at call time,
  // since the element fires seconds after it is built.
  element.Action.AddListener(manager, [ref = engine::Ref<AdManager>(manager), load] {
    if (ref) load(*ref);
  });
  return element;
}

template <class T>
T& Child(engine::GameObject& parent, const char* name) {
  return engine::GameObject::Create(name, &parent.transform()).AddComponent<T>();
}

}  // namespace

void BuildAdToolkit(engine::GameObject& services) {
  auto& manager = services.AddComponent<AdManager>();
  manager._loadRequestsDelay = 0.5f;
  auto& consent = Child<AdMobInitialization>(services, "AdMobInitialization");
  // Each delay counts from the element before it, so the loads fall at about 2, 5, 6 and 7
  // seconds. Changing one delay shifts the loads after it.
  consent._onInitializedEvents = {
      FirstLoad(manager, 2.0f, [](AdManager& m) { m.LoadInterstitialAd(0); }),
      FirstLoad(manager, 3.0f, [](AdManager& m) { m.LoadRewardedAd(-1); }),
      FirstLoad(manager, 1.0f, [](AdManager& m) { m.DisplayBannerAd(0); }),
      FirstLoad(manager, 1.0f, [](AdManager& m) { m.LoadAppOpenAd(-1); })};
  Child<CorvaneAssets::AdMob::InterstitiallAd>(services, "InterstitiallAd")._interstitialAdUnits =
      InterstitialAdUnits();
  Child<CorvaneAssets::AdMob::RewardeddAd>(services, "RewardeddAd")._rewardedAdUnits =
      RewardedAdUnits();
  Child<CorvaneAssets::AdMob::InterstitialRewardedAd>(services, "InterstitialRewardedAd")
      ._rewardedInterstitialAdUnits = RewardedInterstitialAdUnits();
  Child<CorvaneAssets::AdMob::BannerAd>(services, "BannerAd")._bannerAdUnits = BannerAdUnits();
  auto& native = Child<CorvaneAssets::AdMob::NativeAd>(services, "NativeAd");
  native._nativeAdUnits = NativeAdUnits();
  native._nativeAdOptions = NativeAdOptions();
  native._nativeAdTemplates = NativeAdTemplates();
  Child<CorvaneAssets::AdMob::AppOpenedAd>(services, "AppOpenedAd")._appOpenAdUnits =
      AppOpenAdUnits();
}

}  // namespace content
