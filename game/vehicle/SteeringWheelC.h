#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "packages/touchaxis/Axis.h"
#include "packages/touchaxis/Draggable.h"

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

// The on-screen steering wheel: turning it steers, holding it is the throttle (by its own gear),
// letting go centres it again.
class SteeringWheelC : public engine::Behaviour, public touchaxis::Draggable {
 public:
  // Claimed by every wheel when it is created.
  static inline engine::Ref<SteeringWheelC> Instance;

  touchaxis::Axis axis{"Horizontal"};
  engine::Ref<engine::Graphic> wheel;
  engine::Event<bool> OnGearChange;
  engine::Ref<engine::RectTransform> wheelTR;
  engine::Vector2 centerPoint;
  bool isSteeringControl = false;
  float maximumSteeringAngle = 200.0f;
  float wheelReleasedSpeed = 350.0f;
  float valueMultiplier = 1.0f;
  float vehicleAngleMultiplier = 1.0f;
  float wheelAngle = 0.0f;
  float wheelPrevAngle = 0.0f;
  bool wheelBeingHeld = false;
  float m_value = 0.0f;
  float currentAccelerationValue = 0.0f;
  float currentAccelerationValueSave = 0.0f;
  float accelerationSmoothSpeed = 5.0f;
  // Per main-mode level (index level - 1), laid out by the level flow.
  std::vector<engine::Vector3> steeringPos;
  std::vector<engine::Vector3> switchGearPos;
  std::vector<engine::Vector3> steeringScale;
  bool ForwardGear = true;

  bool WheelBeingHeld() const { return wheelBeingHeld; }
  float Value() const { return m_value; }
  float Angle() const { return wheelAngle; }

  void ChangeGear();
  void OnlyForwardGear();
  float GetHorizontalAxis() const;
  void OnUpdate();
  void Accerelation();

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnDisable() override;

  void OnPointerPress(engine::PointerEventData& data) override;
  void OnPointerDrag(engine::PointerEventData& data) override;
  void OnPointerRelease(engine::PointerEventData& data) override;

 private:
  float FingerAngle(const engine::Vector2& point) const;
  void DragTo(const engine::Vector2& point);

  engine::Event<>::ListenerId updateListener_ = 0;
};
