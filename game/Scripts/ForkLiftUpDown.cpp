/*
 * Moves the fork by writing its local height and tells a tap from a hold by how long the press
 * lasts. OnPointerDown resets the press, Update counts its time and moves the fork once the hold
 * delay has passed, and OnPointerUp starts a short eased step only if no hold began. Start fills
 * in the fork from the vehicle two seconds later; while it is null, presses are tracked but move
 * nothing.
 */
#include "game/Scripts/ForkLiftUpDown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"
#include "game/Scripts/ForkLiftActivity.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/Tweening.h"

namespace {

// The vehicle is spawned after the level scene; its fork is there by then.
constexpr float kForkLookupDelay = 2.0f;
constexpr float kTapTime = 0.3f;
constexpr float kPickHintDelay = 3.0f;

void SetHeight(engine::Transform& fork, float height) {
  engine::Vector3 position = fork.localPosition();
  position.y = height;
  fork.SetLocalPosition(position);
}

}  // namespace

ForkLiftUpDown::ForkLiftUpDown()
    : PointerHandler(engine::PointerEvent::Down | engine::PointerEvent::Up) {}

void ForkLiftUpDown::Awake() {
  if (!Instance) Instance = this;
}

void ForkLiftUpDown::Start() {
  const engine::Ref<ForkLiftUpDown> self(this);
  tween::DelayedCall(*this, kForkLookupDelay, [self] {
    if (!self) return;
    const auto& sheet = SetReferenceCarGameObject::Instance;
    if (sheet && sheet->forkLiftUpDown_Part)
      self->forkLiftUpDown_Part = sheet->forkLiftUpDown_Part;
    else
      engine::Debug::LogWarning("ForkLiftUpDown: the vehicle has no fork", self.get());
  });
}

void ForkLiftUpDown::OnPointerDown(engine::PointerEventData&) {
  engine::Debug::Log("press", this);
  // A new press takes the fork from wherever the last tap has brought it.
  step_.Kill();
  holdTimer = 0.0f;
  isPressed = true;
  holdStarted = false;
  // The load is lifted at the press itself, before it is known whether this is a tap or a hold.
  if (buttonType == ButtonType::Up && !oneTimeRunCode && ForkLiftActivity::Instance &&
      ForkLiftActivity::Instance->isTrigger_PickUp)
    PickUpLoad();
}

void ForkLiftUpDown::PickUpLoad() {
  // The caller has already checked that the activity exists.
  ForkLiftActivity::Instance->TriggerDone();
  oneTimeRunCode = true;
  tween::DelayedCall(*this, kPickHintDelay, [] {
    if (!Tutorial::Instance) return;
    ++Tutorial::Instance->dialougeCounter;
    Tutorial::Instance->ShowDialogueBox();
  });
}

void ForkLiftUpDown::Update() {
  if (!isPressed) return;
  const float dt = engine::Time::deltaTime();
  holdTimer += dt;
  // With the default delay of 0.15 s, a press of 0.10 s never gets past this line and counts as a
  // tap on release.
  if (holdTimer < holdDelay) return;
  holdStarted = true;
  if (forkLiftUpDown_Part) Hold(*forkLiftUpDown_Part, holdMoveSpeed * dt);
}

void ForkLiftUpDown::Hold(engine::Transform& fork, float step) {
  // A hold goes down even against the truck; only a tap is stopped there.
  const float height = fork.localPosition().y;
  if (buttonType == ButtonType::Up) {
    // The step is cut at the limit: from 3.59 a step of 0.025 ends at 3.6, not 3.615.
    if (height < maxUp) SetHeight(fork, std::min(height + step, maxUp));
    return;
  }
  if (height > minDown) SetHeight(fork, std::max(height - step, minDown));
}

// Gives the height a tap ends at; an unchanged height means the tap moves nothing. With the
// defaults, Up from 3.5 gives 3.6 and Down from 1.2 gives 1.12. An Up tap that can still move also
// hides the pickup indicator.
float ForkLiftUpDown::TapTarget(float height) const {
  if (buttonType == ButtonType::Up && height < maxUp) {
    if (Tutorial::Instance && Tutorial::Instance->fiveLevelPicUp_Indecator)
      Tutorial::Instance->fiveLevelPicUp_Indecator->SetActive(false);
    return std::min(height + stepSize, maxUp);
  }
  const bool blocked = ForkLiftActivity::Instance && ForkLiftActivity::Instance->hitTruck;
  if (buttonType == ButtonType::Down && !blocked && height > minDown)
    return std::max(height - stepSize, minDown);
  return height;
}

void ForkLiftUpDown::OnPointerUp(engine::PointerEventData&) {
  if (!holdStarted && forkLiftUpDown_Part) {
    engine::Transform& fork = *forkLiftUpDown_Part;
    // The tween is kept so that the next press can stop it; otherwise it and a hold would both
    // write the fork's height.
    step_ = tween::LocalMoveY(fork, TapTarget(fork.localPosition().y), kTapTime)
                .SetEase(tween::Ease::InOutSine);
  }
  isPressed = false;
  holdStarted = false;
  holdTimer = 0.0f;
}
