/*
 * Every change of the mix is a timed transition to one snapshot, and a snapshot that is not set is
 * logged and skipped. Pausing starts its transition at once, while a hit runs as a coroutine that
 * spans two of them.
 */
#include "game/Essentials/Audio System/Scripts/Audios/AudioMixerManager.h"

#include <string>

#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"

namespace Mirthwood::Essentials::Audio {
namespace {

void TransitionTo(const std::shared_ptr<engine::AudioMixerSnapshot>& snapshot, float duration,
                  const engine::Object* context) {
  if (!snapshot) {
    engine::Debug::LogWarning("AudioMixerManager: a snapshot is not set", context);
    return;
  }
  snapshot->TransitionTo(duration);
}

}  // namespace

void AudioMixerManager::SetPaused(bool paused) {
  _paused = paused;
  if (paused)
    TransitionTo(PausedSnapshot, PausedDuration, this);
  else
    TransitionTo(UnpausedSnapshot, UnpausedDuration, this);
  engine::Debug::Log(engine::Format("Paused => {0}", paused ? "True" : "False"), this);
}

void AudioMixerManager::PlayerHit() {
  // Without this, the earlier hit's routine would wake during the new dip and pull the mix back to
  // the default too early.
  StopCoroutine(hitRoutine_);
  hitRoutine_ = StartCoroutine(HitRoutine());
}

engine::Routine AudioMixerManager::HitRoutine() {
  TransitionTo(HitSnapshot, HitDuration, this);
  co_await engine::WaitForSeconds(HitDuration);
  TransitionTo(DefaultSnapshot, DefaultDuration, this);
}

}  // namespace Mirthwood::Essentials::Audio
