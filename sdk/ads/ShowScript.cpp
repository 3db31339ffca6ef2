/*
 * Builds the lists of events that a shown ad plays back, and their texts. The ShowStep factories
 * fill the members in declaration order (kind, timing, value, reward, error) and leave unused ones
 * at their defaults; ShowScript strings those steps into whole shows. Order matters, as each
 * timing counts from the step before.
 */
#include "sdk/ads/ShowScript.h"

#include <sstream>

namespace sdk::ads {

ShowStep ShowStep::Opened(Timing timing) {
  return {Kind::Opened, timing, {}, {}, {}};
}
ShowStep ShowStep::Impression(Timing timing) {
  return {Kind::Impression, timing, {}, {}, {}};
}
ShowStep ShowStep::Paid(AdValue value, Timing timing) {
  return {Kind::Paid, timing, std::move(value), {}, {}};
}
ShowStep ShowStep::RewardEarned(Reward reward, Timing timing) {
  return {Kind::RewardEarned, timing, {}, std::move(reward), {}};
}
ShowStep ShowStep::Clicked(Timing timing) {
  return {Kind::Clicked, timing, {}, {}, {}};
}
ShowStep ShowStep::Closed(Timing timing) {
  return {Kind::Closed, timing, {}, {}, {}};
}
ShowStep ShowStep::FailedToShow(AdError error, Timing timing) {
  return {Kind::FailedToShow, timing, {}, {}, std::move(error)};
}

std::string ShowStep::ToString() const {
  switch (kind) {
    case Kind::Opened:
      return "opened";
    case Kind::Impression:
      return "impression";
    case Kind::Paid:
      return "paid " + value.ToString();
    case Kind::RewardEarned: {
      std::ostringstream out;
      // The stream prints a whole amount plainly: 10 gives "10", where std::to_string would give
      // "10.000000".
      out << "reward " << reward.type << " " << reward.amount;
      return out.str();
    }
    case Kind::Clicked:
      return "clicked";
    case Kind::Closed:
      return "closed";
    case Kind::FailedToShow:
      return "failed to show: " + error.ToString();
  }
  return "unknown";
}

// With a reward the script has five steps, without one four; Closed comes last in both.
ShowScript ShowScript::Standard(AdValue paid, std::optional<Reward> reward) {
  ShowScript script{{ShowStep::Opened(), ShowStep::Impression(), ShowStep::Paid(std::move(paid))}};
  if (reward) script.steps.push_back(ShowStep::RewardEarned(*reward));
  script.steps.push_back(ShowStep::Closed());
  return script;
}

ShowScript ShowScript::Seen(AdValue paid) {
  // The impression's default timing is ThisFrame(), so the next frame has to be asked for.
  return {{ShowStep::Impression(Timing::NextFrame()), ShowStep::Paid(std::move(paid))}};
}

ShowScript ShowScript::FailToShow(AdError error) {
  return {{ShowStep::FailedToShow(std::move(error))}};
}

ShowScript ShowScript::StepByStep() const {
  // A copy is changed, so the original script keeps its timings.
  ShowScript held = *this;
  for (auto& step : held.steps) step.timing = Timing::Held();
  return held;
}

}  // namespace sdk::ads
