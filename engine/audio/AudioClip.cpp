/*
 * Describes a sound by name, length and format, holding no sample data. Unusable numbers are
 * replaced on construction with a warning, so the accessors can rely on a finite length of 0 or
 * more and a positive frequency and channel count.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/platform/Debug.h"

namespace engine {

AudioClip::AudioClip(std::string name, float length, int frequency, int channels)
    : name_(std::move(name)), length_(length), frequency_(frequency), channels_(channels) {
  // The isfinite test is needed for NaN, which would pass the comparison with 0.
  if (!std::isfinite(length_) || length_ < 0.0f) {
    Debug::LogWarning("AudioClip '" + name_ + "': length must be 0 or more seconds; taken as 0");
    length_ = 0.0f;
  }
  if (frequency_ <= 0) {
    Debug::LogWarning("AudioClip '" + name_ + "': frequency must be positive; taken as 44100");
    frequency_ = 44100;
  }
  if (channels_ <= 0) {
    Debug::LogWarning("AudioClip '" + name_ + "': channel count must be positive; taken as 2");
    channels_ = 2;
  }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float length, int frequency,
                                             int channels) {
  return std::make_shared<AudioClip>(std::move(name), length, frequency, channels);
}

// Counts samples per channel: 0.5 seconds at 44100 gives 22050, whatever the channel count.
int AudioClip::samples() const {
  return static_cast<int>(std::lround(static_cast<double>(length_) * frequency_));
}

}  // namespace engine
