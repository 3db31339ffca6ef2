/*
 * Start records how far the main camera stands from this object, and Update puts the camera back
 * at that offset each frame. Only the position is set, so the camera does not turn with the
 * object.
 */
#include "game/Essentials/Tag System/Scripts/Demo/Demo.h"

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"

namespace Mirthwood::Essentials::TagSystem {

void Demo::Start() {
  if (engine::Camera* main = engine::Camera::main()) {
    camera_ = &main->transform();
    // With the object at (1, 0, 0) and the camera at (1, 5, -10) the offset is (0, 5, -10); when
    // the object reaches (4, 0, 0), the camera goes to (4, 5, -10).
    offset_ = camera_->position() - transform().position();
  } else {
    engine::Debug::LogWarning("Demo: no main camera to follow", this);
  }
  if (auto* mesh = gameObject().GetComponentInChildren<engine::MeshRenderer>())
    mesh->material()->color = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
}

void Demo::Update() {
  if (camera_) camera_->SetPosition(transform().position() + offset_);
}

void Demo::OnCollisionEnter(const engine::Collision& collision) {
  // The sample only shows the lookup; what a tag means is up to the game's own triggers.
  if (collision.gameObject) (void)collision.gameObject->GetComponent<TagComponent>();
}

}  // namespace Mirthwood::Essentials::TagSystem
