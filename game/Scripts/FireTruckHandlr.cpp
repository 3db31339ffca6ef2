/*
 * Turns pointer drags into a clamped two-axis tilt and maps that tilt linearly onto the water
 * jet's local angles. The pointer events only set a flag; Update reads it each frame, either drags
 * or eases the tilt back to zero, and then poses the handle.
 */
#include "game/Scripts/FireTruckHandlr.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"
#include "game/Scripts/SetReferenceCarGameObject.h"

namespace {

// Where `value` lies between `from` and `to`, within [0, 1]; 0 for an empty range.
float Share(float value, float from, float to) {
  const float range = to - from;
  // Two equal limits would otherwise divide by zero.
  if (range == 0.0f) return 0.0f;
  return engine::Mathf::Clamp01((value - from) / range);
}

}  // namespace

FireTruckHandlr::FireTruckHandlr()
    : PointerHandler(engine::PointerEvent::Down | engine::PointerEvent::Up) {}

void FireTruckHandlr::Start() {
  const auto& sheet = SetReferenceCarGameObject::Instance;
  // The jet's parent is what gets turned, not the effect object itself.
  engine::Transform* jetParent =
      sheet && sheet->waterVFX ? sheet->waterVFX->transform().parent() : nullptr;
  if (!jetParent) {
    engine::Debug::LogWarning("FireTruckHandlr: the vehicle has no water jet to aim", this);
    return;
  }
  WaterHandle = jetParent;
}

void FireTruckHandlr::OnPointerDown(engine::PointerEventData&) {
  isDragging = true;
}

void FireTruckHandlr::OnPointerUp(engine::PointerEventData&) {
  isDragging = false;
}

// Each tilt becomes a share of its range and then a point in the jet's range: with the defaults, a
// tilt x of 15 is a share of 0.75 and a pitch of 7.5 degrees.
engine::Vector3 FireTruckHandlr::JetAngles(engine::Vector2 input) const {
  const float u = Share(input.x, minX, maxX);
  const float v = Share(input.y, minZ, maxZ);
  return {waterMinX + (waterMaxX - waterMinX) * u, waterMinY + (waterMaxY - waterMinY) * v, 0.0f};
}

void FireTruckHandlr::Update() {
  if (isDragging)
    Drag();
  else
    SpringBack(engine::Time::deltaTime());
  if (HandleRotate)
    HandleRotate->SetLocalEulerAngles(engine::Vector3{currentInput.x, 0.0f, currentInput.y});
}

void FireTruckHandlr::Drag() {
  const float mx = engine::Input::GetAxis("Mouse X");
  const float my = engine::Input::GetAxis("Mouse Y");
  if (arrow) arrow->SetActive(false);
  // The axes cross over: vertical movement tilts about x, negated, and horizontal movement tilts
  // about z. At sensitivity 2, a vertical movement of 1 lowers x by 2.
  currentInput.x = engine::Mathf::Clamp(currentInput.x - my * handleSensitivity, minX, maxX);
  currentInput.y = engine::Mathf::Clamp(currentInput.y + mx * handleSensitivity, minZ, maxZ);
  if (WaterHandle) WaterHandle->SetLocalEulerAngles(JetAngles(currentInput));
}

void FireTruckHandlr::SpringBack(float dt) {
  // The jet is left where it was aimed.
  currentInput = engine::Vector2::Lerp(currentInput, engine::Vector2{0.0f, 0.0f},
                                       engine::Mathf::Clamp(returnSpeed * dt, 0.0f, 1.0f));
}
