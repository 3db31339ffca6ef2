#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace vcam {
class VirtualCamera;
}

// The gameplay camera controller: follow offsets along the level, the gear's look point.
class CameraHandle : public engine::Behaviour {
 public:
  engine::Ref<vcam::VirtualCamera> virtualCamera;
  engine::Ref<engine::GameObject> frontMesh;
  engine::Ref<engine::GameObject> backMesh;
  bool ForwardGear = true;

  // The next authored camera position.
  void CameraPosChange();
  // Back to the first camera position.
  void CameraMoveNormal();
  // The camera's gear switch, bound to the HUD's gear control.
  void VirtualCamera();
};
