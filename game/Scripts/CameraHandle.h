#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/time/Routine.h"

namespace vcam {
class FollowOffset;
class VirtualCamera;
}  // namespace vcam

class DashBoard;
class GameManager;

// The gameplay camera controller: the far clip by device memory, the follow offsets along the
// level, the gear's look point and the camera's own gear flag.
class CameraHandle : public engine::Behaviour {
 public:
  engine::Ref<vcam::VirtualCamera> virtualCamera;
  engine::Ref<engine::GameObject> frontMesh;
  engine::Ref<engine::GameObject> backMesh;
  bool ForwardGear = true;
  // The virtual camera's body, taken when the level is ready.
  engine::Ref<vcam::FollowOffset> followOffset;
  // Base duration of the camera moves, in seconds.
  float camerStopDuration = 1.0f;
  engine::Ref<engine::Transform> frontTarget;
  engine::Ref<engine::Transform> reverseTarget;
  engine::Ref<::GameManager> GameManager;
  engine::Ref<::DashBoard> DashBoard;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The next authored camera position.
  void CameraPosChange();
  // Back to the first camera position.
  void CameraMoveNormal();
  // The camera's gear switch, bound to the HUD's gear control.
  void VirtualCamera();

 private:
  engine::Routine LevelReady();
  void AttachToVehicle();
  // The body to move: the one taken at the level start, else the virtual camera's own.
  vcam::FollowOffset* Body();
  ::GameManager* Game() const;
  // The gear's look point on the spawned vehicle, or null.
  engine::Transform* LookPoint() const;
  void TiltShifter();
};
