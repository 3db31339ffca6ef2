/*
 * Plays the game's effects and vehicle sounds, with vibration where wanted. One-shots find their
 * clip by name in audio_Clips and share one effects source, while each vehicle method puts its
 * clip on a source of its own and starts it. Coroutines and delayed calls chain sounds; those that
 * wait for silence watch the shared effects source, so another effect on it holds them up. An
 * unknown name plays nothing and gives no warning.
 */
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/Essentials/Audio System/Scripts/Audios/Vibration.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "packages/tween/Tweening.h"

namespace Mirthwood::Essentials::Audio {
namespace {

// Applied in SetVolume only; CarRunningSound and the fades can go above it.
constexpr float kMaxRunningVolume = 0.7f;
constexpr float kFadeSeconds = 1.0f;
constexpr int64_t kTapMilliseconds = 20;

bool HapticOn() {
  // Without a stored preference this reads 0, so vibration is off until it is switched on.
  return engine::PlayerPrefs::GetInt(AudioManager::VIBRATION, 0) != 0;
}

void PlayOnce(const engine::Ref<engine::AudioSource>& source,
              const std::shared_ptr<engine::AudioClip>& clip, float volumeScale = 1.0f) {
  if (source && clip) source->PlayOneShot(clip, volumeScale);
}

void StopSource(const engine::Ref<engine::AudioSource>& source) {
  if (source) source->Stop();
}

}  // namespace

engine::Ref<engine::AudioSource> AudioManager::RollingBallAudioSource() const {
  return m_rollingBallAudioSource;
}

void AudioManager::Awake() {
  if (!Manager) Manager = this;
}

// The first row wins when a name appears twice. The pointer leads into the vector and goes stale
// when rows are added or removed, so the coroutines look a row up again after each wait.
const AudioManager::Audio_Clip* AudioManager::Find(const std::string& Name) const {
  auto row = std::find_if(audio_Clips.begin(), audio_Clips.end(),
                          [&](const Audio_Clip& clip) { return clip.Name == Name; });
  return row == audio_Clips.end() ? nullptr : &*row;
}

void AudioManager::Vibrate(int64_t milliseconds) const {
  // The -1 asks for no particular strength, which Vibration turns into the full 255.
  Vibration::Vibrate(milliseconds, -1, false);
}

bool AudioManager::SfxPlaying() const {
  return m_sfxAudioSource && m_sfxAudioSource->isPlaying();
}

void AudioManager::PlayOneShot(const std::string& Name) {
  const Audio_Clip* row = Find(Name);
  if (!row) return;
  // A row without a clip, or a missing source, skips the sound but not the vibration below.
  PlayOnce(m_sfxAudioSource, row->Clip);
  if (!HapticOn()) return;
  // The row's own length, not the clip's: short taps for long sounds.
  if (row->AllowHaptic) Vibrate(row->Haptic);
}

void AudioManager::PlayOneShot(const std::string& Name, float volume) {
  const Audio_Clip* row = Find(Name);
  if (!row) return;
  if (m_sfxAudioSource) m_sfxAudioSource->loop = true;
  PlayOnce(m_sfxAudioSource, row->Clip, volume);
  if (!HapticOn()) return;
  if (row->AllowHaptic) Vibrate(row->Haptic);
}

void AudioManager::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
  PlayOnce(m_sfxAudioSource, clip);
}

void AudioManager::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip, int64_t haptic) {
  PlayOnce(m_sfxAudioSource, clip);
  // No table row is involved, so only the preference decides here, not an AllowHaptic flag.
  if (HapticOn()) Vibrate(haptic);
}

void AudioManager::ButtonClick() {
  PlayOneShot(AUDIO::CLICK);
}

void AudioManager::OnlyVibration() {
  if (HapticOn()) Vibrate(kTapMilliseconds);
}

void AudioManager::PlayAudio(const std::string& Name, float volume,
                             const engine::Ref<engine::AudioSource>& audioSource) {
  const Audio_Clip* row = Find(Name);
  if (!row || !audioSource) return;
  // Each source holds one clip, so a new sound replaces the last. The volume is set before Play so
  // that the sound does not start at the old level.
  audioSource->clip = row->Clip;
  audioSource->volume = volume;
  audioSource->Play();
}

void AudioManager::CarIdleSound(const std::string& clipName, float volume) {
  PlayAudio(clipName, volume, audioSource_ForIdleVehicle);
}

void AudioManager::CarRunningSound(const std::string& clipName, float volume) {
  PlayAudio(clipName, volume, audioSource_ForRunningVehicle);
}

void AudioManager::PoliceSRNSound(const std::string& clipName, float volume) {
  PlayAudio(clipName, volume, audioSource_ForPoliceSRN);
}

void AudioManager::TruckBackSound(const std::string& clipName, float volume) {
  PlayAudio(clipName, volume, audioSource_Truck);
}

void AudioManager::SetVolume(float volume) {
  if (!audioSource_ForRunningVehicle) return;
  // 0.9 becomes 0.7, and a negative volume becomes 0.
  audioSource_ForRunningVehicle->volume = std::clamp(volume, 0.0f, kMaxRunningVolume);
}

// Stops the four vehicle sources only. Effects go on, and so do running fades and the delayed
// steps of StartSoundVehicle, which can start a sound afterwards.
void AudioManager::StopQuickly() {
  StopSource(audioSource_ForIdleVehicle);
  StopSource(audioSource_ForRunningVehicle);
  StopSource(audioSource_Truck);
  StopSource(audioSource_ForPoliceSRN);
}

void AudioManager::StopTruckBack_Sound() {
  StopSource(audioSource_Truck);
}

void AudioManager::StopPoliceSRN() {
  StopSource(audioSource_ForPoliceSRN);
}

namespace {

// A volume fade on the manager's clock; a source destroyed meanwhile is simply left alone.
void FadeVolume(const engine::Object& owner, engine::Ref<engine::AudioSource> source, float end) {
  if (!source) return;
  // Both lambdas hold their own copy of the reference, because the tween runs on after this
  // function has returned. Each checks it again on every use.
  tween::To<float>(
      owner, [source] { return source ? source->volume : 0.0f; },
      [source](float volume) {
        if (source) source->volume = volume;
      },
      end, kFadeSeconds);
}

}  // namespace

// A one-second crossfade from the running sound to the idle one. Only volumes change; neither
// source is started or stopped.
void AudioManager::FadeOutEngineRunning() {
  FadeVolume(*this, audioSource_ForIdleVehicle, 1.0f);
  FadeVolume(*this, audioSource_ForRunningVehicle, 0.0f);
}

void AudioManager::FadeOutEngineIdle() {
  FadeVolume(*this, audioSource_ForIdleVehicle, 0.0f);
}

void AudioManager::StartSoundVehicle() {
  // Both steps are delayed calls owned by this manager, so a reload within 3 s drops them.
  tween::DelayedCall(*this, 2.0f, [this] { PlayOneShot(AUDIO::ENGINE_START); });
  tween::DelayedCall(*this, 3.0f, [this] {
    // Read when the delay ends, not when it is set up, so a vehicle chosen during these three
    // seconds is the one that counts.
    const engine::Ref<SetReferenceCarGameObject> vehicle = SetReferenceCarGameObject::Instance;
    if (!vehicle) {
      engine::Debug::LogWarning("AudioManager: no current vehicle, engine sounds not started",
                                this);
      return;
    }
    CarIdleSound(vehicle->is_QuardBikeActivity ? AUDIO::QUARBIKE_IDLE : AUDIO::ENGINE_IDLE, 1.0f);
    // Both sirens use one source, so only one may start; the police flag wins if both are set.
    if (vehicle->isPoliceCar)
      PoliceSRNSound(AUDIO::POLICECAR, 0.2f);
    else if (vehicle->is_FireTruck)
      PoliceSRNSound(AUDIO::FIRETRUCK_SRN, 0.5f);
  });
}

engine::Routine AudioManager::SingleShotRoutine(std::string Name) {
  // Set before playing, so that PlaySingelShotOnly can compare against it from the first moment.
  _oldClipName = Name;
  PlayOneShot(Name);
  co_await engine::WaitWhile([this] { return SfxPlaying(); });
  _oldClipName.clear();
}

void AudioManager::PlaySingelShotOnly(const std::string& Name) {
  // A repeat is dropped only while the effects source is sounding and the name is the remembered
  // one. A different name starts at once and becomes the remembered one.
  if (Name != _oldClipName || !SfxPlaying()) StartCoroutine(SingleShotRoutine(Name));
}

// Each delay runs from the start of its clip, not from its end: two names with delays 1 and 2 play
// at 0 s and 1 s, and the routine ends at 3 s. An unknown name ends the whole sequence.
engine::Routine AudioManager::DelayedSequence(std::vector<std::string> Name,
                                              std::vector<float> Delay) {
  for (std::size_t i = 0; i < Name.size(); ++i) {
    const Audio_Clip* row = Find(Name[i]);
    if (!row) co_return;
    PlayOnce(m_sfxAudioSource, row->Clip);
    // Checked after playing, so with two names and one delay both clips still sound before the
    // warning.
    if (i >= Delay.size()) {
      engine::Debug::LogWarning("AudioManager: PlaySequence has fewer delays than names", this);
      co_return;
    }
    co_await engine::WaitForSeconds(Delay[i]);
  }
}

void AudioManager::PlaySequence(const std::vector<std::string>& Name,
                                const std::vector<float>& Delay) {
  StartCoroutine(DelayedSequence(Name, Delay));
}

// Waits for silence before every clip, the first included, so a sequence begun during another
// effect queues behind it. It does not wait for the last clip to end.
engine::Routine AudioManager::SilenceSequence(std::vector<std::string> Name) {
  for (const auto& name : Name) {
    co_await engine::WaitWhile([this] { return SfxPlaying(); });
    const Audio_Clip* row = Find(name);
    if (!row) co_return;
    PlayOnce(m_sfxAudioSource, row->Clip);
  }
}

void AudioManager::PlaySequence(const std::vector<std::string>& Name) {
  StartCoroutine(SilenceSequence(Name));
}

std::shared_ptr<engine::AudioClip> AudioManager::ClipOf(const std::string& Name) const {
  const Audio_Clip* row = Find(Name);
  return row ? row->Clip : nullptr;
}

void AudioManager::AddAudioSource(const engine::Ref<engine::AudioSource>& audioSource) {
  TagAudioSource.push_back(audioSource);
}

}  // namespace Mirthwood::Essentials::Audio
