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

 private:
  std::string name_;
  std::weak_ptr<AudioMixer> mixer_;
};

}  // namespace engine
