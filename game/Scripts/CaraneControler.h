#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandler.h"

// The crane's drag handle: held and dragged, it tilts, turns the crane's top toward the tilt
// and, held steady on a heading, lowers the empty hook; released, it springs back.
class CaraneControler : public engine::Behaviour, public engine::PointerHandler {
 public:
  static inline engine::Ref<CaraneControler> Instance;

  CaraneControler();

  engine::Ref<engine::Transform> HandleRotate;
  float handleSensitivity = 2.0f;
  float returnSpeed = 5.0f;
  float minX = -30.0f;
  float maxX = 30.0f;
  float minZ = -30.0f;
  float maxZ = 30.0f;
  engine::Ref<engine::Transform> craneTop;
  engine::Ref<engine::Transform> laser;
  float craneRotationSpeed = 50.0f;
  float laserScaleSpeed = 2.0f;
  float oppositeDirectionThreshold = 90.0f;
  float sameDirectionThreshold = 10.0f;
  float scaleHandle = 15.0f;
  // x: tilt about the handle's x axis, y: about its z axis, in degrees.
  engine::Vector2 currentInput;
  bool isDragging = false;
  engine::Quaternion targetRotation;
  // All zero at first, which is half a turn from any heading.
  engine::Quaternion lastDirectionRotation{0.0f, 0.0f, 0.0f, 0.0f};
  bool targetReached = true;
  bool forceReset = false;
  engine::Ref<engine::GameObject> arrow;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  // The heading a tilt asks for: a turn about the vertical only.
  static engine::Quaternion HeadingFor(engine::Vector2 input);
  // Degrees between two rotations, 180 against the all-zero one.
  static float AngleBetween(engine::Quaternion a, engine::Quaternion b);

 private:
  void ReadHandle(float dt);
  // Draws the line in after a reversal; true while the top must wait for it.
  bool ForcedDrawIn(float dt);
  void TurnTop(engine::Quaternion heading, float dt);
  void LowerLine(float dt);
};
