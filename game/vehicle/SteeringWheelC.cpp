#include "game/vehicle/SteeringWheelC.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "packages/touchaxis/AxisRegistry.h"
#include "packages/touchaxis/DragListener.h"

namespace {

// Nearer than 40 pixels to the centre the finger's angle jumps about too much to steer by.
constexpr float kDeadZoneSqr = 1600.0f;

}  // namespace

void SteeringWheelC::Awake() {
  Instance = this;
  wheel = GetComponent<engine::Graphic>();
  wheelTR = wheel ? wheel->rectTransform() : dynamic_cast<engine::RectTransform*>(&transform());
  gameObject().AddComponent<touchaxis::DragListener>().SetListener(*this);
}

void SteeringWheelC::OnEnable() {
  axis.StartTracking(*this);
  updateListener_ = touchaxis::AxisRegistry::OnUpdate().AddListener(*this, [this] { OnUpdate(); });
}

void SteeringWheelC::OnDisable() {
  m_value = 0.0f;
  wheelAngle = 0.0f;
  wheelPrevAngle = 0.0f;
  wheelBeingHeld = false;
  // A hidden wheel is not held, so it must not keep driving the car it left behind.
  currentAccelerationValue = 0.0f;
  currentAccelerationValueSave = 0.0f;
  if (wheelTR) wheelTR->SetLocalRotation(engine::Quaternion::identity());
  axis.SetValue(m_value);
  axis.StopTracking();
  touchaxis::AxisRegistry::OnUpdate().RemoveListener(updateListener_);
  updateListener_ = 0;
}

void SteeringWheelC::FixedUpdate() {
  Accerelation();
}

void SteeringWheelC::ChangeGear() {
  ForwardGear = !ForwardGear;
  OnGearChange.Invoke(ForwardGear);
}

void SteeringWheelC::OnlyForwardGear() {
  ForwardGear = true;
  OnGearChange.Invoke(true);
}

float SteeringWheelC::GetHorizontalAxis() const {
  return isSteeringControl ? m_value : engine::Input::GetAxis("Horizontal");
}

float SteeringWheelC::FingerAngle(const engine::Vector2& point) const {
  return engine::Vector2::Angle(engine::Vector2::up(), point - centerPoint);
}

void SteeringWheelC::OnPointerPress(engine::PointerEventData& data) {
  wheelBeingHeld = true;
  // Screen-space canvases lay widgets out in screen pixels, so the image's world x and y are
  // its screen point whichever camera draws the canvas.
  const engine::Vector3 centre = wheelTR ? wheelTR->position() : transform().position();
  centerPoint = {centre.x, centre.y};
  wheelPrevAngle = FingerAngle(data.position);
}

void SteeringWheelC::OnPointerDrag(engine::PointerEventData& data) {
  DragTo(data.position);
}

void SteeringWheelC::OnPointerRelease(engine::PointerEventData& data) {
  DragTo(data.position);
  wheelBeingHeld = false;
}

void SteeringWheelC::DragTo(const engine::Vector2& point) {
  const float angle = FingerAngle(point);
  if ((point - centerPoint).sqrMagnitude() >= kDeadZoneSqr) {
    const float delta = (angle - wheelPrevAngle) * vehicleAngleMultiplier;
    wheelAngle += point.x > centerPoint.x ? delta : -delta;
    wheelAngle = engine::Mathf::Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  }
  // The reference follows the finger inside the dead zone too, so leaving it does not jump.
  wheelPrevAngle = angle;
}

void SteeringWheelC::OnUpdate() {
  if (!wheelBeingHeld && wheelAngle != 0.0f) {
    const float step = wheelReleasedSpeed * engine::Time::deltaTime();
    if (engine::Mathf::Abs(step) > engine::Mathf::Abs(wheelAngle))
      wheelAngle = 0.0f;
    else
      wheelAngle += wheelAngle > 0.0f ? -step : step;
  }
  if (wheelTR) wheelTR->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -wheelAngle));
  // A zero lock holds the wheel straight; it must not turn the value into NaN.
  m_value =
      maximumSteeringAngle != 0.0f ? wheelAngle * valueMultiplier / maximumSteeringAngle : 0.0f;
  axis.SetValue(m_value);
}

void SteeringWheelC::Accerelation() {
  const float rate = accelerationSmoothSpeed * engine::Time::fixedDeltaTime();
  if (!isSteeringControl) {
    currentAccelerationValueSave = engine::Input::GetAxis("Vertical");
  } else if (wheelBeingHeld) {
    currentAccelerationValue = engine::Mathf::MoveTowards(currentAccelerationValue, 1.0f, rate);
    currentAccelerationValueSave =
        ForwardGear ? currentAccelerationValue : -currentAccelerationValue;
  } else {
    currentAccelerationValue = 0.0f;
    currentAccelerationValueSave =
        engine::Mathf::MoveTowards(currentAccelerationValueSave, 0.0f, rate);
  }
}
