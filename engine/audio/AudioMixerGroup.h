#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioMixer;

// A bus of a mixer that sources send their sound to.
class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer);

  const std::string& name() const { return name_; }
  // Empty once the mixer is gone.
  std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }

  // The mixer's exposed parameter that holds this group's attenuation in decibels, as the
  // snapshots set it; empty: the group passes its sources through unchanged.
  std::string volumeParameter;
  // The group's gain right now, from the blend of the snapshots in force: 1 at 0 dB, 0 at
  // kSilentDecibels or below; 1 without a parameter, a value, or a mixer.
  float gain() const;
  static constexpr float kSilentDecibels = -80.0f;

 private:
  std::string name_;
  std::weak_ptr<AudioMixer> mixer_;
};

}  // namespace engine
