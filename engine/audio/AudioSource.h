#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// Plays clips on game time. Nothing is audible here, but the timing is real: a clip sounds for
// its length divided by the pitch, in seconds of game time, so it stands still at time scale 0.
// Disabling the source (or hiding its object) stops everything it plays.
class AudioSource : public Behaviour {
 public:
  // A clip started by PlayOneShot that is still sounding.
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1.0f;
    double time = 0.0;  // seconds into the clip
  };

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1; a value outside is clamped where it is used
  float pitch = 1.0f;   // playback rate; 0 or less holds the sound where it is
  bool loop = false;
  bool mute = false;  // silences without stopping: isPlaying() is unaffected
  bool playOnAwake = true;
  bool ignoreListenerPause = false;
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  // 3-D settings, kept for the mix.
  float spatialBlend = 0.0f;  // 0 flat, 1 fully positional
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float dopplerLevel = 1.0f;
  float spread = 0.0f;
  float panStereo = 0.0f;
  int priority = 128;

  AudioSource();

  // Starts `clip` from the beginning (restarting it when it plays). A disabled source or a
  // missing clip is warned about and plays nothing.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays a clip once on top of whatever this source plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  // True while the clip plays (until its end, or for ever when looping) or a one-shot sounds;
  // false while paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // What the player hears of this source: 0 while muted, else its volume (clamped to 0..1)
  // times its mixer group's gain and the listener's volume. Independent of whether it plays.
  float audibleVolume() const;
  // Seconds into the clip; 0 when stopped.
  float time() const;
  // Seeks within the clip (clamped to its length).
  void SetTime(float seconds);
  const std::vector<OneShot>& oneShots() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  static void AdvanceAll();
  void Sync() const;
  void StartClip();
  bool CanPlay(const char* what) const;

  mutable bool playing_ = false;
  bool paused_ = false;
  mutable double position_ = 0.0;
  mutable double stamp_ = 0.0;  // game time the state was last brought up to
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
