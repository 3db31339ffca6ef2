#pragma once

#include <memory>
#include <string>

namespace engine {

// A sound asset. Silent here: only its name and length matter, since a source plays it for
// length seconds of game time (scaled by the source's pitch).
class AudioClip {
 public:
  // A negative or non-finite length is warned about and taken as 0.
  AudioClip(std::string name, float length, int frequency = 44100, int channels = 2);
  static std::shared_ptr<AudioClip> Create(std::string name, float length, int frequency = 44100,
                                           int channels = 2);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int samples() const;

 private:
  std::string name_;
  float length_;
  int frequency_;
  int channels_;
};

}  // namespace engine
