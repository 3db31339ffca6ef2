#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Mirthwood::Essentials::Audio {

// The settings panel's three switches: music, sound effects and vibration. Each is a stored
// 1 (on) or 0 (off), shown by a pair of objects ([0] off, [1] on); music and effects mute their
// sources, vibration is only stored (the audio manager reads it before every buzz).
class Settings : public engine::Behaviour {
 public:
  static inline const std::string MUSIC = "Music";
  static inline const std::string SFX = "Sfx";
  static inline const std::string VIBRATION = "Haptic";

  // Taken from the ads facade's object at start; whatever the scene set is replaced.
  engine::Ref<engine::AudioSource> musicAudioSource;
  engine::Ref<engine::AudioSource> sfxAudioSource;
  engine::Ref<engine::Text> _gameVersion;
  std::vector<engine::Ref<engine::GameObject>> MusicObjects;
  std::vector<engine::Ref<engine::GameObject>> SfxObjects;
  std::vector<engine::Ref<engine::GameObject>> HapticObjects;
  // Sprite names: [0] off, [1] on.
  std::vector<std::string> EnableDisable;
  std::vector<engine::Ref<engine::AudioSource>> extraAudioSource;

  void Start() override;

  void MusicButton();
  void SfxButton();
  void HapticButton();
  void ClickSound_Open();
  void ClickSound_Close();
  void SetSprites(const std::vector<engine::Ref<engine::Image>>& TargetImage, bool isEnable);
  // Writes the missing keys as on, then shows and applies all three switches.
  void UpdateSettings();

 private:
  void Toggle(const std::string& key);
  void Apply(const std::string& key);
  void Show(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on,
            const std::string& key);
};

}  // namespace Mirthwood::Essentials::Audio
