#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace vcam {

class VirtualCamera;

// Sits on the real camera's object and shows the live virtual camera on it: every frame, in
// the camera phase, after the virtual cameras are solved, this object takes the live one's
// pose and its Camera (when there is one) the live one's lens. A change of live camera is a
// cut. With no live virtual camera the camera keeps its pose.
class Brain : public engine::Behaviour {
 public:
  Brain();

  // The live virtual camera as of now, or null.
  VirtualCamera* activeVirtualCamera() const;
  // Raised in the camera phase when the camera shown changes: (incoming, outgoing or null).
  engine::Event<VirtualCamera*, VirtualCamera*> cameraActivated;

  // The camera phase: solve every active virtual camera, then every brain shows the live one.
  static void UpdateAll();
  static void InstallFrameHook();

 private:
  void Show(VirtualCamera* live);
  engine::Camera* OwnCamera();

  engine::Ref<VirtualCamera> shown_;
  engine::Ref<engine::Camera> camera_;
};

}  // namespace vcam
