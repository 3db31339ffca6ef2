#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerHandler.h"
#include "packages/tween/Tween.h"

// A fork button in the fork lift's cockpit: a tap steps the fork, a hold moves it smoothly.
// The Up button also lifts the load when the fork is at it.
class ForkLiftUpDown : public engine::Behaviour, public engine::PointerHandler {
 public:
  enum class ButtonType { Up = 0, Down = 1 };

  static inline engine::Ref<ForkLiftUpDown> Instance;

  ButtonType buttonType = ButtonType::Up;
  // The vehicle's fork; its local y is the fork height.
  engine::Ref<engine::Transform> forkLiftUpDown_Part;
  float maxUp = 3.6f;
  float minDown = 1.12f;
  float stepSize = 0.2f;
  float holdMoveSpeed = 1.5f;
  // A press shorter than this is a tap.
  float holdDelay = 0.15f;
  bool isPressed = false;
  bool holdStarted = false;
  float holdTimer = 0.0f;
  // This button has already lifted the load.
  bool oneTimeRunCode = false;

  ForkLiftUpDown();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  void PickUpLoad();
  void Hold(engine::Transform& fork, float step);
  float TapTarget(float height) const;

  tween::Tween step_;
};
