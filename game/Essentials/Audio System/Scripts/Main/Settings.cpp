/*
 * Keeps the stored switches, the panel's objects and the sources' mute flags in step. Start finds
 * the music source and applies all three keys; after that each button goes through Toggle, which
 * flips one stored value and hands its key to Apply. Apply reads the value back from PlayerPrefs,
 * so what is shown and heard follows the store.
 */
#include "game/Essentials/Audio System/Scripts/Main/Settings.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Monetization/AdsManager.h"

namespace Mirthwood::Essentials::Audio {
namespace {

// A missing key counts as on, as does any stored value other than 0.
bool IsOn(const std::string& key) {
  return engine::PlayerPrefs::GetInt(key, 1) != 0;
}

void Mute(const engine::Ref<engine::AudioSource>& source, bool on) {
  if (source) source->mute = !on;
}

void PlayClip(const std::string& name) {
  if (AudioManager::Manager) AudioManager::Manager->PlayOneShot(name);
}

// The music plays on the ads facade's object, which lives for the whole run.
engine::Ref<engine::AudioSource> MusicSource(const engine::Object* context) {
  const auto& facade = Monetization::AdsManager::Instance;
  if (!facade) {
    engine::Debug::LogWarning("Settings: no ads facade, so no music source to switch", context);
    return {};
  }
  auto* source = facade->gameObject().GetComponent<engine::AudioSource>();
  if (!source)
    engine::Debug::LogWarning("Settings: the ads facade's object has no music source", context);
  return engine::Ref<engine::AudioSource>(source);
}

}  // namespace

void Settings::Start() {
  // Must come before UpdateSettings: Mute skips an empty source, so a stored off would otherwise
  // not reach the music.
  musicAudioSource = MusicSource(this);
  UpdateSettings();
}

void Settings::UpdateSettings() {
  // Only missing keys are written, so a switch turned off in an earlier run stays off.
  for (const std::string* key : {&MUSIC, &SFX, &VIBRATION})
    if (!engine::PlayerPrefs::HasKey(*key)) engine::PlayerPrefs::SetInt(*key, 1);
  Apply(SFX);
  Apply(MUSIC);
  Apply(VIBRATION);
}

void Settings::MusicButton() {
  Toggle(MUSIC);
}

void Settings::SfxButton() {
  Toggle(SFX);
}

void Settings::HapticButton() {
  Toggle(VIBRATION);
}

void Settings::Toggle(const std::string& key) {
  // The click comes first: switching the effects off still clicks, switching them on does not.
  PlayClip(AUDIO::CLICK);
  engine::PlayerPrefs::SetInt(key, IsOn(key) ? 0 : 1);
  // Has to follow the write, since it reads the store: a stored 1 has just become 0, so Apply
  // shows the off object and mutes the sources of that key.
  Apply(key);
}

void Settings::Apply(const std::string& key) {
  const bool on = IsOn(key);
  if (key == SFX) {
    Show(SfxObjects, on, key);
    Mute(sfxAudioSource, on);
    // The extra sources follow the effects switch, not the music one.
    for (const auto& source : extraAudioSource) Mute(source, on);
  } else if (key == MUSIC) {
    Show(MusicObjects, on, key);
    Mute(musicAudioSource, on);
  } else {
    Show(HapticObjects, on, key);
  }
}

void Settings::Show(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on,
                    const std::string& key) {
  // An empty list is a switch this panel does not show, and passes without a warning; a list of
  // one is reported.
  if (objects.empty()) return;
  if (objects.size() < 2) {
    engine::Debug::LogWarning("Settings: the " + key + " switch needs an off and an on object",
                              this);
    return;
  }
  if (objects[0]) objects[0]->SetActive(!on);
  if (objects[1]) objects[1]->SetActive(on);
}

void Settings::ClickSound_Open() {
  PlayClip(AUDIO::CLICK);
}

void Settings::ClickSound_Close() {
  PlayClip(AUDIO::CLOSE);
}

void Settings::SetSprites(const std::vector<engine::Ref<engine::Image>>& TargetImage,
                          bool isEnable) {
  // The index below is 0 or 1, so both names must be there before either is used.
  if (EnableDisable.size() < 2) {
    engine::Debug::LogWarning("Settings: EnableDisable needs an off and an on sprite", this);
    return;
  }
  const std::string& sprite = EnableDisable[isEnable ? 1 : 0];
  for (const auto& image : TargetImage)
    if (image) image->SetSprite(sprite);
}

}  // namespace Mirthwood::Essentials::Audio
