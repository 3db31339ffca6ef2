/*
 * Declares the component through which the game plays its sounds. The clip table and the source
 * references are public fields filled from outside, and the methods test each reference before
 * use, so a source left empty only mutes its own sounds. Play calls take a clip name or a clip,
 * and the private coroutines carry on those that last beyond the call.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
// Declarations suffice, as this header holds both types only through Ref and shared_ptr.
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Mirthwood::Essentials::Audio {

// The game's single entry for sound effects: one-shots by name from the clip table (with their
// vibration), the four looping vehicle sources and the fades between them.
class AudioManager : public engine::Behaviour {
 public:
  // One row of the clip table.
  struct Audio_Clip {
    // Compared exactly, case included.
    std::string Name;
    // The row vibrates only if this is set and the player's preference is on as well.
    bool AllowHaptic = false;
    int64_t Haptic = 0;  // vibration length in milliseconds
    std::shared_ptr<engine::AudioClip> Clip;
  };

  // Set by the first manager to wake; a later one does not replace it while it is held.
  static inline engine::Ref<AudioManager> Manager;

  // The preference keys of the sound settings.
  static inline const std::string SFX = "Sfx";
  static inline const std::string MUSIC = "Music";
  // The stored key is the text, not the constant's name; a changed text would no longer find the
  // player's saved choice.
  static inline const std::string VIBRATION = "Haptic";

  engine::Ref<engine::AudioSource> m_musicAudioSource;
  // Every one-shot and sequence plays here, and its playing state is what the waiting coroutines
  // watch.
  engine::Ref<engine::AudioSource> m_sfxAudioSource;
  engine::Ref<engine::AudioSource> audioSource_ForIdleVehicle;
  engine::Ref<engine::AudioSource> audioSource_ForRunningVehicle;
  // Carries the fire truck's siren too, so StopPoliceSRN silences either.
  engine::Ref<engine::AudioSource> audioSource_ForPoliceSRN;
  engine::Ref<engine::AudioSource> audioSource_Truck;
  engine::Ref<engine::AudioSource> m_rollingBallAudioSource;
  std::vector<Audio_Clip> audio_Clips;
  std::vector<engine::Ref<engine::AudioSource>> TagAudioSource;

  engine::Ref<engine::AudioSource> RollingBallAudioSource() const;

  void Awake() override;

  void PlayOneShot(const std::string& Name);
  void PlayOneShot(const std::string& Name, float volume);
  void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
  void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip, int64_t haptic);
  void ButtonClick();
  void OnlyVibration();
  void PlayAudio(const std::string& Name, float volume,
                 const engine::Ref<engine::AudioSource>& audioSource);

  void CarIdleSound(const std::string& clipName, float volume = 1.0f);
  void CarRunningSound(const std::string& clipName, float volume);
  void PoliceSRNSound(const std::string& clipName, float volume = 1.0f);
  void TruckBackSound(const std::string& clipName, float volume);
  void SetVolume(float volume);

  void StopQuickly();
  void StopTruckBack_Sound();
  void StopPoliceSRN();
  void FadeOutEngineRunning();
  void FadeOutEngineIdle();
  void StartSoundVehicle();

  void PlaySingelShotOnly(const std::string& Name);
  // Needs a delay for each name, the last one included; otherwise the sequence ends early with a
  // warning.
  void PlaySequence(const std::vector<std::string>& Name, const std::vector<float>& Delay);
  void PlaySequence(const std::vector<std::string>& Name);

  // The clip of the first row named Name; empty when none.
  std::shared_ptr<engine::AudioClip> ClipOf(const std::string& Name) const;
  void AddAudioSource(const engine::Ref<engine::AudioSource>& audioSource);

 private:
  const Audio_Clip* Find(const std::string& Name) const;
  void Vibrate(int64_t milliseconds) const;
  bool SfxPlaying() const;
  // The coroutines take their arguments by value because they run on after the caller's strings
  // and vectors may be gone.
  engine::Routine SingleShotRoutine(std::string Name);
  engine::Routine DelayedSequence(std::vector<std::string> Name, std::vector<float> Delay);
  engine::Routine SilenceSequence(std::vector<std::string> Name);

  // The name of the latest single shot, emptied once the effects source falls silent.
  std::string _oldClipName;
};

}  // namespace Mirthwood::Essentials::Audio
