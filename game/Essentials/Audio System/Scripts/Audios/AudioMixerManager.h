#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class AudioMixerSnapshot;
}

namespace Mirthwood::Essentials::Audio {

// Moves the game's mixer between its paused and unpaused snapshots, and dips it on a hit.
class AudioMixerManager : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioMixerSnapshot> DefaultSnapshot;
  float DefaultDuration = 0.0f;
  std::shared_ptr<engine::AudioMixerSnapshot> HitSnapshot;
  float HitDuration = 0.0f;
  std::shared_ptr<engine::AudioMixerSnapshot> PausedSnapshot;
  float PausedDuration = 0.0f;
  std::shared_ptr<engine::AudioMixerSnapshot> UnpausedSnapshot;
  float UnpausedDuration = 0.0f;
  bool _paused = false;

  bool Paused() const { return _paused; }
  void SetPaused(bool paused);
  // Into the hit snapshot, then back to the default one; a new hit starts the dip again.
  void PlayerHit();

 private:
  engine::Routine HitRoutine();

  engine::RoutineHandle hitRoutine_;
};

}  // namespace Mirthwood::Essentials::Audio
