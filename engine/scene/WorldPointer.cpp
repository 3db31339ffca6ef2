/*
 * Gives the event system a callback that looks up the main camera on each query, so a camera
 * change needs no reinstall; no camera, no hit.
 */
#include "engine/scene/WorldPointer.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void InstallWorldPointer() {
  EventSystem::SetWorldRaycaster([](Vector2 screenPosition) -> GameObject* {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    return Physics::PointerTarget(camera->ScreenPointToRay(Vector3(screenPosition, 0.0f)),
                                  camera->cullingMask);
  });
}

}  // namespace engine
