#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/AdError.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdValue.h"
#include "sdk/ads/Reward.h"
#include "sdk/common/Timing.h"

namespace sdk::ads {

// One event of a shown ad. Its timing counts from the step before it (from the show call for the
// first step); Timing::ThisFrame() runs it in the same pass as the step before.
struct ShowStep {
  enum class Kind { Opened, Impression, Paid, RewardEarned, Clicked, Closed, FailedToShow };

  Kind kind = Kind::Opened;
  Timing timing = Timing::NextFrame();
  AdValue value;
  Reward reward;
  AdError error;

  static ShowStep Opened(Timing timing = Timing::NextFrame());
  static ShowStep Impression(Timing timing = Timing::ThisFrame());
  static ShowStep Paid(AdValue value, Timing timing = Timing::ThisFrame());
  static ShowStep RewardEarned(Reward reward, Timing timing = Timing::ThisFrame());
  static ShowStep Clicked(Timing timing = Timing::ThisFrame());
  static ShowStep Closed(Timing timing = Timing::NextFrame());
  static ShowStep FailedToShow(AdError error, Timing timing = Timing::NextFrame());

  std::string ToString() const;
};

// What happens once an ad is shown. Full-screen ads take every step (a reward only when the
// format grants one) and end at Closed or FailedToShow; banners and native ads take the
// impression, paid and clicked steps the first time a loaded ad becomes visible.
struct ShowScript {
  std::vector<ShowStep> steps;

  // Opened (next frame), impression, paid, the reward when given (same frame), closed (next frame).
  static ShowScript Standard(AdValue paid, std::optional<Reward> reward = std::nullopt);
  // Impression (next frame) and paid (same frame): a banner or native ad seen.
  static ShowScript Seen(AdValue paid);
  static ShowScript FailToShow(AdError error);
  // The same steps, each held until the test runs it with sdk::Dispatcher::Pump().
  ShowScript StepByStep() const;
};

}  // namespace sdk::ads
