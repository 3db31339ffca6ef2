#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Mirthwood::Monetization {

// The game's door to full-screen ads. So far the requests find no ready ad, so none of their
// callbacks ever runs; the placements come later. Each request is kept as the last of its
// kind, so a test can see what was asked and answer it by hand.
class AdsManager : public engine::Behaviour {
 public:
  static inline engine::Ref<AdsManager> Instance;
  // Set while a full-screen ad has the app in the background; the app-open resume skips then.
  static inline bool app_state_change_check = false;

  struct InterstitialRequest {
    int32_t adIndex = 0;
    bool reload = false;
    std::function<void()> onAdOpen;
    std::function<void()> onAdClose;
    std::function<void()> onViewFail;
  };
  struct RewardedRequest {
    int32_t adIndex = 0;
    bool reload = false;
    std::function<void()> onViewSuccess;
    std::function<void()> onAdClose;
    std::function<void()> onViewFail;
    std::function<void()> onRewardGranted;
  };

  void Awake() override;

  void ShowInterstitial(int32_t adIndex = -1, bool reload = true,
                        std::function<void()> onAdOpen = {}, std::function<void()> onAdClose = {},
                        std::function<void()> onViewFail = {});
  void ShowRewarded(int32_t adIndex = -1, bool reload = true,
                    std::function<void()> onViewSuccess = {}, std::function<void()> onAdClose = {},
                    std::function<void()> onViewFail = {},
                    std::function<void()> onRewardGranted = {});

  // The app-open ad on a resume; nothing yet.
  void Show_AppOpen();

  int interstitialRequests() const { return interstitialRequests_; }
  const InterstitialRequest& lastInterstitial() const { return lastInterstitial_; }
  int rewardedRequests() const { return rewardedRequests_; }
  const RewardedRequest& lastRewarded() const { return lastRewarded_; }

 private:
  int interstitialRequests_ = 0;
  InterstitialRequest lastInterstitial_;
  int rewardedRequests_ = 0;
  RewardedRequest lastRewarded_;
};

}  // namespace Mirthwood::Monetization
