#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "packages/tween/Tween.h"

namespace engine {
class Animator;
}  // namespace engine

namespace splines {
class SplineFollower;
}  // namespace splines

// A pedestrian (or animal) walking along its spline. Its look-ahead trigger stops it while
// something is in front of it and lets it walk on again.
class AICharacter : public engine::Behaviour {
 public:
  // Taken on the first frame, when the figure has them.
  engine::Ref<splines::SplineFollower> splineFollower;
  engine::Ref<engine::Animator> animator;
  bool isPaused = false;
  int32_t isWalk = 0;
  // The pending delayed resume, or an empty handle.
  tween::Tween resumeTween;

  void Start() override;

  void PauseMovement();
  // Walks on 5 s from now, unless paused again before then.
  void ResumeMovement();
  void ResumeMovement_Fast();

 private:
  // Neither pauses nor resumes happen without a follower or once the level has failed.
  bool CanMove() const;
  void Walk(bool walking);
  void CancelResume();
};
