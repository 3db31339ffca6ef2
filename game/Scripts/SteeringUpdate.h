#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace bezier {
class BezierPath;
class PathCreator;
}  // namespace bezier

class CameraHandle;
class GameManager;
class SteeringWheelC;

// Bends the guide path drawn ahead of the vehicle with the steering, and turns the cockpit's
// 3-D wheel every frame while the level runs.
class SteeringUpdate : public engine::Behaviour {
 public:
  engine::Ref<SteeringWheelC> steeringWheel;
  // The path component's control points, taken at creation.
  std::shared_ptr<bezier::BezierPath> guidePath;
  // Lateral reach of the bend.
  float valueMultiply = 5.0f;
  // Share of the remaining distance covered per frame.
  float smoothSpeed = 0.1f;
  engine::Vector3 currentPoint3Position;
  engine::Ref<bezier::PathCreator> pathComponent;
  bool isInitialized = false;
  // Where control point 3 is heading, sideways.
  float steeringValue = 0.0f;
  engine::Ref<::GameManager> GameManager;
  engine::Ref<CameraHandle> cameraHandle;

  void Awake() override;
  void Start() override;
  void Update() override;

  void InitializeGuidePath();
  void TriggerPathUpdate();

 private:
  bool LevelRunning() const;
  void BendPath();
};
