/*
 * Converts a group's decibel value, looked up in its mixer when asked, to linear gain.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer)
    : name_(std::move(name)), mixer_(std::move(mixer)) {}

float AudioMixerGroup::gain() const {
  if (volumeParameter.empty()) return 1.0f;
  const std::shared_ptr<AudioMixer> mixer = mixer_.lock();
  float decibels = 0.0f;
  // A NaN would slip past the silence test below and come out of pow.
  if (!mixer || !mixer->GetFloat(volumeParameter, decibels) || !std::isfinite(decibels))
    return 1.0f;
  if (decibels <= kSilentDecibels) return 0.0f;
  // Amplitude scale: -20 dB gives 0.1, +20 dB gives 10.
  return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
