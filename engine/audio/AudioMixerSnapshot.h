#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AudioMixer;

// A stored state of a mixer: the values its exposed parameters take while it is in force.
// Made by AudioMixer::AddSnapshot; the mixer owns it.
class AudioMixerSnapshot : public std::enable_shared_from_this<AudioMixerSnapshot> {
 public:
  AudioMixerSnapshot(std::string name, std::weak_ptr<AudioMixer> mixer);

  const std::string& name() const { return name_; }
  std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }

  // Moves the whole mixer to this snapshot alone over `timeToReach` seconds.
  void TransitionTo(float timeToReach);

  void SetFloat(const std::string& parameter, float value) { values_[parameter] = value; }
  std::optional<float> GetFloat(const std::string& parameter) const;

 private:
  std::string name_;
  std::weak_ptr<AudioMixer> mixer_;
  std::map<std::string, float> values_;
};

}  // namespace engine
