/*
 * Blends snapshots over time and derives parameter values from the blend. from_ and to_ run
 * parallel to snapshots_, and a weight is computed on demand from these two, the start time and
 * the duration, so no per-frame update is needed. Whatever changes the blend must first copy the
 * present weights into from_ and only then move the target or the clock. Parameter reads take an
 * override first and the weighted snapshots after that.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"

namespace engine {

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  // The constructor is private, which rules out make_shared. The shared_ptr must exist before
  // AddGroup, whose weak_from_this would otherwise be empty.
  std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
  mixer->AddGroup("Master");
  return mixer;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::AddSnapshot(std::string name) {
  // Freeze the blend where it stands so the new entry does not disturb a running transition.
  for (size_t i = 0; i < snapshots_.size(); ++i) from_[i] = WeightAt(i);
  const bool first = snapshots_.empty();
  auto snapshot = std::make_shared<AudioMixerSnapshot>(std::move(name), weak_from_this());
  snapshots_.push_back(snapshot);
  // The first snapshot starts and stays at full weight; later ones enter at 0, so the weights
  // still sum to 1.
  from_.push_back(first ? 1.0f : 0.0f);
  to_.push_back(first ? 1.0f : 0.0f);
  // Progress has to be read before startedAt_ moves. One second into a 4 second move, done is 0.25
  // and 3 seconds remain; a weight going from 0 to 1 continues from 0.25 at the same rate.
  const float done = Progress();
  startedAt_ = Now();
  duration_ = done < 1.0f ? duration_ * (1.0f - done) : 0.0f;
  return snapshot;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(const std::string& name) const {
  for (const auto& s : snapshots_)
    if (s->name() == name) return s;
  return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name) {
  auto group = std::make_shared<AudioMixerGroup>(std::move(name), weak_from_this());
  groups_.push_back(group);
  return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) const {
  for (const auto& g : groups_)
    if (g->name() == name) return g;
  return nullptr;
}

void AudioMixer::TransitionToSnapshots(
    const std::vector<std::shared_ptr<AudioMixerSnapshot>>& snapshots,
    const std::vector<float>& weights, float timeToReach) {
  // Logged before any check, so the history and the count include requests that are then refused.
  history_.push_back({snapshots, weights, timeToReach});
  if (history_.size() > kHistory) history_.pop_front();
  ++transitionCount_;

  if (snapshots.size() != weights.size())
    Debug::LogWarning("AudioMixer '" + name_ + "': " + std::to_string(snapshots.size()) +
                      " snapshots but " + std::to_string(weights.size()) +
                      " weights; the extra entries are ignored");
  std::vector<float> target(snapshots_.size(), 0.0f);
  const size_t n = std::min(snapshots.size(), weights.size());
  for (size_t i = 0; i < n; ++i) {
    const int index = IndexOf(snapshots[i].get());
    if (index < 0) {
      Debug::LogWarning("AudioMixer '" + name_ + "': a snapshot of another mixer is ignored");
      continue;
    }
    const float w = weights[i];
    if (!std::isfinite(w) || w < 0.0f) {
      Debug::LogWarning("AudioMixer '" + name_ + "': snapshot weights must be 0 or more");
      continue;
    }
    // Adding rather than assigning lets a snapshot listed twice collect both weights.
    target[static_cast<size_t>(index)] += w;
  }
  float sum = 0.0f;
  for (float w : target) sum += w;
  // Leaving here comes before any blend state is touched, so a running transition goes on
  // undisturbed. It also keeps the division below from dividing by zero.
  if (sum <= 0.0f) {
    Debug::LogWarning("AudioMixer '" + name_ + "': no snapshot has any weight; the blend stays");
    return;
  }
  float time = timeToReach;
  if (!std::isfinite(time) || time < 0.0f) {
    Debug::LogWarning("AudioMixer '" + name_ + "': transition time must be 0 or more; taken as 0");
    time = 0.0f;
  }
  // Must run while to_, startedAt_ and duration_ still describe the old transition, since WeightAt
  // reads them. The new blend then starts where the old one stood, without a jump.
  for (size_t i = 0; i < snapshots_.size(); ++i) from_[i] = WeightAt(i);
  // Weights of 1 and 3 become 0.25 and 0.75.
  for (float& w : target) w /= sum;
  to_ = std::move(target);
  startedAt_ = Now();
  duration_ = time;
}

float AudioMixer::SnapshotWeight(const AudioMixerSnapshot& snapshot) const {
  const int index = IndexOf(&snapshot);
  return index < 0 ? 0.0f : WeightAt(static_cast<size_t>(index));
}

// Snapshots lacking the parameter are left out and the rest renormalised: with -10 and 0 at weight
// 0.25 each, and 0.5 on a snapshot without it, the result is -2.5 / 0.5 = -5. When nothing defines
// the parameter, value is left as it was.
bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
  if (auto it = overrides_.find(parameter); it != overrides_.end()) {
    value = it->second;
    return true;
  }
  float weighted = 0.0f;
  float weightSum = 0.0f;
  bool defined = false;
  float firstValue = 0.0f;
  for (size_t i = 0; i < snapshots_.size(); ++i) {
    std::optional<float> v = snapshots_[i]->GetFloat(parameter);
    if (!v) continue;
    if (!defined) firstValue = *v;
    defined = true;
    const float w = WeightAt(i);
    weighted += w * *v;
    weightSum += w;
  }
  if (!defined) return false;
  // Only snapshots without the parameter are in force: it keeps the first definer's value.
  value = weightSum > 0.0f ? weighted / weightSum : firstValue;
  return true;
}

// startedAt_ is taken from this clock too, so both ends of a transition must be read in the same
// update mode.
double AudioMixer::Now() const {
  const TimeState& t = Time::State();
  return updateMode == AudioMixerUpdateMode::UnscaledTime ? t.unscaledTime : t.time;
}

float AudioMixer::Progress() const {
  // A zero duration means the target is already reached, and dividing by it must be avoided.
  if (duration_ <= 0.0f) return 1.0f;
  const double p = (Now() - startedAt_) / duration_;
  return static_cast<float>(std::clamp(p, 0.0, 1.0));
}

// from_ and to_ each sum to 1, so every point on the line between them does as well.
float AudioMixer::WeightAt(size_t index) const {
  const float p = Progress();
  return from_[index] + (to_[index] - from_[index]) * p;
}

// Compares addresses, so a snapshot of another mixer with the same name is not found.
int AudioMixer::IndexOf(const AudioMixerSnapshot* snapshot) const {
  for (size_t i = 0; i < snapshots_.size(); ++i)
    if (snapshots_[i].get() == snapshot) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
