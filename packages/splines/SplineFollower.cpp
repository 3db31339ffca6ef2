/*
 * Moves a follower by a distance each frame and writes the resulting pose to its transform. Update
 * turns speed into a signed distance, Travel converts that to percents and splits it at the ends,
 * CrossTo stores the new percent and fires triggers, and Apply evaluates the pose. They share
 * result_.percent, which is written before listeners run. A listener may destroy the follower or
 * change its spline, so the helpers report survival and callers read the spline again.
 */
#include "packages/splines/SplineFollower.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"

namespace splines {
namespace {

// Ends looping a move that laps a tiny spline many times in one frame.
constexpr int kMaxWraps = 64;

}  // namespace

int SplineFollower::direction() const {
  return (followSpeed < 0.0f ? -1 : 1) * turn_;
}

void SplineFollower::SetPercent(double percent, bool checkTriggers) {
  const double to = std::clamp(percent, 0.0, 1.0);
  SplineComputer* s = spline.get();
  if (s && checkTriggers) {
    if (!CrossTo(*s, to)) return;
  } else {
    // Kept even without a spline, so a later Apply starts from this percent.
    result_.percent = to;
  }
  if (SplineComputer* still = spline.get()) Apply(*still);
}

void SplineFollower::Start() {
  if (SplineComputer* s = spline.get()) Apply(*s);
}

void SplineFollower::Update() {
  if (!follow) return;
  SplineComputer* s = spline.get();
  if (!s) return;
  const float distance = followSpeed * static_cast<float>(turn_) * engine::Time::deltaTime();
  if (distance == 0.0f) return;
  if (!Travel(*s, distance)) return;
  if (SplineComputer* still = spline.get()) Apply(*still);
}

bool SplineFollower::Travel(SplineComputer& first, float distance) {
  const auto life = lifeline();
  SplineComputer* s = &first;
  for (int wraps = 0; wraps < kMaxWraps && distance != 0.0f; ++wraps) {
    const float length = s->CalculateLength();
    if (length <= 0.0f) return true;
    const bool forward = distance > 0.0f;
    const float target = s->DistanceAtPercent(result_.percent) + distance;
    if (forward ? target < length : target > 0.0f) return CrossTo(*s, s->PercentAtDistance(target));

    // Arrived at an end this frame.
    const double end = forward ? 1.0 : 0.0;
    // Read before CrossTo overwrites the percent: in Default mode a follower already resting at
    // the end does not raise the event again.
    const bool arrived = result_.percent != end;
    if (!CrossTo(*s, end)) return false;
    const engine::Event<>& reached = forward ? onEndReached : onBeginningReached;
    if (wrapMode == Wrap::Default) return !arrived || Raise(reached);
    if (!Raise(reached)) return false;
    // With length 10, a start at 8 and a distance of 5, target is 13 and overflow 3: Loop goes on
    // from 0 with 3, PingPong from 10 with -3, reaching 7.
    const float overflow = forward ? target - length : -target;
    if (wrapMode == Wrap::Loop) {
      result_.percent = forward ? 0.0 : 1.0;
      distance = forward ? overflow : -overflow;
    } else {
      turn_ = -turn_;
      distance = forward ? -overflow : overflow;
    }
    // A listener may have replaced or cleared the spline; the next pass measures the current one.
    s = spline.get();
    if (!s) return true;
  }
  return life->object != nullptr;
}

bool SplineFollower::CrossTo(SplineComputer& s, double to) {
  const auto life = lifeline();
  const double from = result_.percent;
  result_.percent = to;
  s.CheckTriggers(from, to);
  return life->object != nullptr;
}

bool SplineFollower::Raise(const engine::Event<>& event) {
  const auto life = lifeline();
  event.Invoke();
  return life->object != nullptr;
}

void SplineFollower::Apply(const SplineComputer& s) {
  result_ = s.Evaluate(result_.percent);
  const engine::Vector3 travel = result_.forward * static_cast<float>(direction());
  const engine::Quaternion turn = engine::Quaternion::LookRotation(travel, result_.up);
  engine::Transform& t = transform();
  if (motion.applyRotation) t.SetRotation(turn * engine::Quaternion::Euler(motion.rotationOffset));
  // The offset uses the turn alone, so rotationOffset spins the object without shifting it.
  if (motion.applyPosition) t.SetPosition(result_.position + turn * motion.offset);
}

}  // namespace splines
