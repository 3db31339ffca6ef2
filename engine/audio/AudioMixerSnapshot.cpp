/*
 * Holds one set of parameter values and asks the owning mixer to blend towards it. The link back
 * is weak, since the mixer holds its snapshots by shared pointer and a strong one would form a
 * cycle.
 */
#include "engine/audio/AudioMixerSnapshot.h"

#include "engine/audio/AudioMixer.h"
#include "engine/platform/Debug.h"

namespace engine {

AudioMixerSnapshot::AudioMixerSnapshot(std::string name, std::weak_ptr<AudioMixer> mixer)
    : name_(std::move(name)), mixer_(std::move(mixer)) {}

void AudioMixerSnapshot::TransitionTo(float timeToReach) {
  // The locked pointer keeps the mixer alive for the whole call.
  std::shared_ptr<AudioMixer> mixer = mixer_.lock();
  if (!mixer) {
    Debug::LogWarning("AudioMixerSnapshot '" + name_ + "': its mixer is gone; transition ignored");
    return;
  }
  mixer->TransitionToSnapshots({shared_from_this()}, {1.0f}, timeToReach);
}

// An empty result differs from a stored 0: the mixer skips this snapshot when averaging.
std::optional<float> AudioMixerSnapshot::GetFloat(const std::string& parameter) const {
  auto it = values_.find(parameter);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
