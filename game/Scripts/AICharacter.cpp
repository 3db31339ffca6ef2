/*
 * Stops and restarts a figure on its spline, switching the follower and the walk animation
 * together. A pause acts at once and cancels a pending resume; a resume comes after 5 s or
 * immediately. Start has to fetch the follower first, since CanMove refuses without one.
 */
#include "game/Scripts/AICharacter.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "packages/splines/SplineFollower.h"
#include "packages/tween/Tweening.h"

namespace {

constexpr float kResumeDelay = 5.0f;

bool LevelFailed() {
  return Refrence::Instance && Refrence::Instance->GameManager &&
         Refrence::Instance->GameManager->isFailed;
}

}  // namespace

void AICharacter::Start() {
  splineFollower = GetComponent<splines::SplineFollower>();
  animator = GetComponent<engine::Animator>();
  isWalk = engine::Animator::StringToHash("IsWalk");
}

bool AICharacter::CanMove() const {
  return splineFollower && !LevelFailed();
}

void AICharacter::Walk(bool walking) {
  if (splineFollower) splineFollower->follow = walking;
  if (animator) animator->SetBool(isWalk, walking);
}

void AICharacter::CancelResume() {
  resumeTween.Kill();
  resumeTween = {};
}

void AICharacter::PauseMovement() {
  if (!CanMove()) return;
  CancelResume();
  // Both are tested because other code can set the follower going while isPaused is still true;
  // the walker then has to be stopped again.
  if (isPaused && !splineFollower->follow) return;
  isPaused = true;
  Walk(false);
}

void AICharacter::ResumeMovement() {
  if (!CanMove() || !isPaused) return;
  // A repeated call starts the wait over: asked at 0 s and again at 3 s, the walker moves at 8 s.
  CancelResume();
  const engine::Ref<AICharacter> self(this);
  resumeTween = tween::DelayedCall(gameObject(), kResumeDelay, [self] {
    if (!self) return;
    // A resume that falls due after a failure leaves the walker where it stands.
    if (self->isPaused && self->CanMove()) {
      self->isPaused = false;
      self->Walk(true);
    }
    self->resumeTween = {};
  });
}

void AICharacter::ResumeMovement_Fast() {
  if (!CanMove() || !isPaused) return;
  isPaused = false;
  Walk(true);
}
