#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/Stepper.h"
#include "game/AdMob/AdManager.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/game/Scripts/GamePlayHarness.h"

// The shipped services with the phone online: the detector pinned online (no probe goes out),
// the toolkit initialised and its first loads in, as the content's start-up list makes them.
namespace onlineads {

using CorvaneAssets::AdMob::AdManager;

inline bool FirstLoadsIn() {
  const auto& toolkit = AdManager::Main;
  return toolkit && toolkit->CanShowAd() && toolkit->IsInterstitialAvailable(-1) &&
         toolkit->IsRewardedAvailable(-1);
}

inline bool GoOnline(engine::testing::Stepper& stepper) {
  admob_test::SetOnline(true);
  return stepper.StepUntil(FirstLoadsIn, 15.0);
}

// True when `expected` appears in `events` in this order, other events between allowed.
inline bool InOrder(const std::vector<std::string>& events,
                    const std::vector<std::string>& expected) {
  auto at = events.begin();
  for (const auto& event : expected) {
    at = std::find(at, events.end(), event);
    if (at == events.end()) return false;
    ++at;
  }
  return true;
}

inline int Count(const std::vector<std::string>& events, const std::string& event) {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// The toolkit's console line of an interstitial show at unit 0.
inline int InterstitialShows() {
  int shows = 0;
  for (const auto& line : engine::Debug::Lines())
    shows += line.text.starts_with("Admob - Showing Interstitial ad at index : 0 ");
  return shows;
}

}  // namespace onlineads
