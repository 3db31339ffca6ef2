/*
 * Eases one control point of the guide path sideways after the steering wheel's value. Awake
 * records where that point rests, Start fetches the shared references and prepares the path
 * component, and Update then moves the point a little each frame. currentPoint3Position carries
 * the eased position from frame to frame, so each step starts where the last one ended.
 */
#include "game/Scripts/SteeringUpdate.h"

#include "engine/math/Mathf.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/bezier/BezierPath.h"
#include "packages/bezier/PathCreator.h"

namespace {

// The bend moves the last anchor of the first segment.
constexpr int kBendPoint = 3;

}  // namespace

void SteeringUpdate::Awake() {
  if (!pathComponent) return;
  guidePath = pathComponent->bezierPath();
  // Index 3 exists only with at least four points; Update repeats this check before it moves the
  // point.
  if (guidePath && guidePath->NumPoints() > kBendPoint)
    currentPoint3Position = guidePath->GetPoint(kBendPoint);
}

void SteeringUpdate::Start() {
  if (Refrence::Instance) {
    GameManager = Refrence::Instance->GameManager;
    cameraHandle = Refrence::Instance->CameraHandle;
  }
  if (!pathComponent) return;
  InitializeGuidePath();
  TriggerPathUpdate();
  pathComponent->path();
}

void SteeringUpdate::InitializeGuidePath() {
  if (!pathComponent) {
    pathComponent = GetComponent<bezier::PathCreator>();
    return;
  }
  // Keeps a repeated call from initialising the component twice.
  if (isInitialized) return;
  pathComponent->Initialize();
  isInitialized = true;
}

void SteeringUpdate::TriggerPathUpdate() {
  if (pathComponent) pathComponent->TriggerPathUpdate();
}

void SteeringUpdate::Update() {
  if (!LevelRunning()) return;
  if (!guidePath || guidePath->NumPoints() <= kBendPoint) return;
  BendPath();
  if (DashBoard::Instance) DashBoard::Instance->UpdateSteeringAngle();
}

bool SteeringUpdate::LevelRunning() const {
  // Also false while GameManager is unset, so Update does nothing before Start has found it.
  return GameManager && GameManager->sceneLoaded && !GameManager->isWin && !GameManager->isFailed;
}

void SteeringUpdate::BendPath() {
  if (!steeringWheel) return;
  steeringValue = valueMultiply * steeringWheel->m_value;
  // Out of forward gear the bend is mirrored, so a target of 2.5 becomes -2.5.
  if (cameraHandle && !cameraHandle->ForwardGear) steeringValue = -steeringValue;
  // With a wheel value of 0.5 the target is 5 * 0.5 = 2.5; from 0 the point goes to 0.25, then
  // 0.475. The clamp keeps a share above 1 from overshooting. Only x changes; y and z stay as
  // recorded.
  const float x = currentPoint3Position.x +
                  (steeringValue - currentPoint3Position.x) * engine::Mathf::Clamp01(smoothSpeed);
  // At rest the point stays put, and the path is not rebuilt for nothing.
  if (x == currentPoint3Position.x) return;
  currentPoint3Position.x = x;
  guidePath->MovePoint(kBendPoint, currentPoint3Position);
}
