#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerHandler.h"

// The water jet's drag handle: held and dragged, it tilts and aims the fire truck's jet across
// its range; released, it springs back while the jet keeps pointing where it was aimed.
class FireTruckHandlr : public engine::Behaviour, public engine::PointerHandler {
 public:
  FireTruckHandlr();

  engine::Ref<engine::Transform> HandleRotate;
  float handleSensitivity = 2.0f;
  float returnSpeed = 5.0f;
  float minX = -30.0f;
  float maxX = 30.0f;
  float minZ = -30.0f;
  float maxZ = 30.0f;
  // The jet's parent on the vehicle; its local rotation aims the jet.
  engine::Ref<engine::Transform> WaterHandle;
  float waterMinX = -15.0f;
  float waterMaxX = 15.0f;
  float waterMinY = -15.0f;
  float waterMaxY = 15.0f;
  // x: tilt about the handle's x axis, y: about its z axis, in degrees.
  engine::Vector2 currentInput;
  bool isDragging = false;
  engine::Ref<engine::GameObject> arrow;

  void Start() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  // The jet's local Euler angles (pitch, yaw, 0) in degrees for the handle's tilt `input`.
  engine::Vector3 JetAngles(engine::Vector2 input) const;

 private:
  void Drag();
  void SpringBack(float dt);
};
