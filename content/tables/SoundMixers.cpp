/*
 * Builds the game's audio mixers in code: one for each sound zone, and one for the whole game with
 * the manager that holds its snapshots. In both, a group's volume is tied to a named parameter and
 * each snapshot stores a value in decibels for it.
 */
#include "content/tables/SoundMixers.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/core/GameObject.h"
#include "game/Essentials/Audio System/Scripts/Audios/AudioMixerManager.h"

namespace content {

namespace {

// The group and the snapshots must use the same name, or blending would leave the group's volume
// alone.
constexpr const char* kZoneVolume = "ZoneVolume";
constexpr const char* kMasterVolume = "MasterVolume";

}  // namespace

ZoneMixer MakeZoneMixer(const std::string& name) {
  ZoneMixer zone;
  zone.mixer = engine::AudioMixer::Create(name + "Mixer");
  zone.group = zone.mixer->AddGroup("Zone");
  zone.group->volumeParameter = kZoneVolume;
  auto far = zone.mixer->AddSnapshot("Far");
  // -20 dB is a tenth of the full amplitude.
  far->SetFloat(kZoneVolume, kZoneFarDecibels);
  auto near = zone.mixer->AddSnapshot("Near");
  near->SetFloat(kZoneVolume, 0.0f);
  // The list puts near first, although far was added to the mixer first.
  zone.snapshots = {near, far};
  return zone;
}

void AddAudioMixerManager(engine::GameObject& services) {
  auto mixer = engine::AudioMixer::Create("GameMixer");
  // Unscaled time lets a fade run on while the game's time is stopped.
  mixer->updateMode = engine::AudioMixerUpdateMode::UnscaledTime;
  mixer->FindGroup("Master")->volumeParameter = kMasterVolume;
  const auto snapshot = [&mixer](const char* name, float decibels) {
    auto s = mixer->AddSnapshot(name);
    s->SetFloat(kMasterVolume, decibels);
    return s;
  };
  auto& manager = services.AddComponent<Mirthwood::Essentials::Audio::AudioMixerManager>();
  manager.DefaultSnapshot = snapshot("Default", 0.0f);
  manager.DefaultDuration = 0.5f;
  manager.HitSnapshot = snapshot("Hit", -12.0f);
  manager.HitDuration = 0.1f;
  manager.PausedSnapshot = snapshot("Paused", -30.0f);
  manager.PausedDuration = 0.3f;
  manager.UnpausedSnapshot = snapshot("Unpaused", 0.0f);
  manager.UnpausedDuration = 0.3f;
}

}  // namespace content
