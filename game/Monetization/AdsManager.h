#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Mirthwood::Monetization {

// The game's door to full-screen ads. So far the requests find no ready ad, so none of their
// callbacks ever runs; the placements come later.
class AdsManager : public engine::Behaviour {
 public:
  static inline engine::Ref<AdsManager> Instance;

  void Awake() override;

  void ShowInterstitial(int32_t adIndex = -1, bool reload = true,
                        std::function<void()> onAdOpen = {}, std::function<void()> onAdClose = {},
                        std::function<void()> onViewFail = {});
  void ShowRewarded(int32_t adIndex = -1, bool reload = true,
                    std::function<void()> onViewSuccess = {}, std::function<void()> onAdClose = {},
                    std::function<void()> onViewFail = {},
                    std::function<void()> onRewardGranted = {});
};

}  // namespace Mirthwood::Monetization
