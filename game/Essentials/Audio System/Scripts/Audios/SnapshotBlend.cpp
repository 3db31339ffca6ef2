/*
 * Turns the player's distance from the sphere's centre into two mixer weights and drives the
 * zone's own source. BlendSnapshot is the way in for each frame: it sets the weights, then lets
 * ReplayAfterPause start the next play when a delay is in use. The collider, source and detector
 * are each tested before use.
 */
#include "game/Essentials/Audio System/Scripts/Audios/SnapshotBlend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Debug.h"
#include "game/Essentials/Audio System/Scripts/Main/PlayerDetector.h"

namespace Mirthwood::Essentials::Audio {
namespace {

constexpr float kNearWeight = 0.9f;
constexpr float kFarWeight = 0.1f;

}  // namespace

void SnapshotBlend::SetEffectRange(float range) {
  if (m_audioSource) m_audioSource->maxDistance = range;
  Range = range;
}

float SnapshotBlend::DetectionRange() const {
  return playerDetector ? playerDetector->DetectionRange() : 0.0f;
}

void SnapshotBlend::SetDetectionRange(float range) {
  if (playerDetector) playerDetector->SetDetectionRange(range);
}

void SnapshotBlend::SetActivateAudio(bool activate) {
  _activateAudio = activate;
  if (!m_audioSource) return;
  if (!activate) {
    m_audioSource->mute = true;
    return;
  }
  // Switching off only mutes, so a source that is still playing is not started over here.
  if (!m_audioSource->isPlaying()) m_audioSource->Play();
  m_audioSource->mute = false;
}

void SnapshotBlend::SetAudioClip(std::shared_ptr<engine::AudioClip> audioClip) {
  if (!m_audioSource) {
    engine::Debug::LogWarning("SnapshotBlend: no audio source for the clip", this);
    return;
  }
  m_audioSource->clip = std::move(audioClip);
  // Read once, when the clip is set; SetAllowAudioDelay does not touch the source, so it must be
  // called first.
  m_audioSource->loop = !AddAudioDelay;
}

float SnapshotBlend::DistanceShare(engine::Vector3 playerPosition) const {
  if (!m_sphereCollider) return 1.0f;
  const float radius = m_sphereCollider->radius();
  // A zone with no size has no inside: the player is always at its edge.
  if (!(radius > 0.0f)) return 1.0f;
  const engine::Vector3 centre = m_sphereCollider->bounds().center;
  return std::clamp(engine::Vector3::Distance(playerPosition, centre) / radius, 0.0f, 1.0f);
}

void SnapshotBlend::BlendSnapshot(engine::Vector3 playerPosition) {
  // weights_ has two entries, one for each snapshot, so any other number of snapshots is refused.
  if (!audioMixer || snapshots.size() != 2) {
    // Fed every frame: say it once, not sixty times a second.
    if (!warnedUnblendable_)
      engine::Debug::LogWarning("SnapshotBlend: needs a mixer and two snapshots to blend", this);
    warnedUnblendable_ = true;
  } else {
    const float t = DistanceShare(playerPosition);
    // At the centre t is 0 and the weights are 0.9 and 0; halfway out they are 0.45 and 0.05; from
    // the edge on they are 0 and 0.1.
    weights_[0] = kNearWeight * (1.0f - t);
    weights_[1] = kFarWeight * t;
    audioMixer->TransitionToSnapshots(snapshots, weights_, transitionDuration);
  }
  ReplayAfterPause();
}

void SnapshotBlend::ReplayAfterPause() {
  if (!AddAudioDelay || !_canPlay || !m_audioSource || m_audioSource->isPlaying()) return;
  // Closed until the invoke opens it, and Delay counts from the start of a play: with a Delay of
  // 5, a clip of 2 seconds is followed by about 3 of silence, while one of 8 can replay as soon as
  // it ends.
  _canPlay = false;
  m_audioSource->Play();
  Invoke(
      "ResetCanPlay", [this] { ResetCanPlay(); }, Delay);
}

}  // namespace Mirthwood::Essentials::Audio
