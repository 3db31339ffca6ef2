#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioMixerSnapshot;
class AudioSource;
class SphereCollider;
}  // namespace engine

namespace Mirthwood::Essentials::Audio {

class PlayerDetector;

// A 3-D sound zone: its own source, and two mixer snapshots blended by how far the player is
// from its centre (the near one at the centre, the far one from the edge outwards).
class SnapshotBlend : public engine::Behaviour {
 public:
  engine::Ref<PlayerDetector> playerDetector;
  std::shared_ptr<engine::AudioMixer> audioMixer;
  float transitionDuration = 0.0f;
  engine::Ref<engine::SphereCollider> m_sphereCollider;
  float Range = 0.0f;
  engine::Ref<engine::AudioSource> m_audioSource;
  // [0] near the centre, [1] towards the edge.
  std::vector<std::shared_ptr<engine::AudioMixerSnapshot>> snapshots;
  bool AddAudioDelay = false;
  float Delay = 0.0f;
  bool _activateAudio = false;
  bool _canPlay = true;
  bool playerInside = false;

  float EffectRange() const { return Range; }
  void SetEffectRange(float range);
  float DetectionRange() const;
  void SetDetectionRange(float range);
  bool AllowAudioDelay() const { return AddAudioDelay; }
  void SetAllowAudioDelay(bool allow) { AddAudioDelay = allow; }
  float AudioDelay() const { return Delay; }
  void SetAudioDelay(float delay) { Delay = delay; }
  bool ActivateAudio() const { return _activateAudio; }
  void SetActivateAudio(bool activate);

  void SetAudioClip(std::shared_ptr<engine::AudioClip> audioClip);
  // Called with the player's position while the player is in the zone.
  void BlendSnapshot(engine::Vector3 playerPosition);
  void ResetCanPlay() { _canPlay = true; }

 private:
  // 0 at the centre, 1 at the edge and beyond.
  float DistanceShare(engine::Vector3 playerPosition) const;
  void ReplayAfterPause();

  // Reused every call, so a zone fed each frame allocates nothing of its own.
  std::vector<float> weights_ = std::vector<float>(2, 0.0f);
  bool warnedUnblendable_ = false;
};

}  // namespace Mirthwood::Essentials::Audio
