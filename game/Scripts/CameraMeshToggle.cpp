/*
 * Switches the MeshRenderer off when an object of the target layer enters the trigger and on again
 * when it leaves; the object stays active, so its exit can still arrive.
 */
#include "game/Scripts/CameraMeshToggle.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

void CameraMeshToggle::OnTriggerEnter(engine::Collider& other) {
  Toggle(other, false);
}

void CameraMeshToggle::OnTriggerExit(engine::Collider& other) {
  Toggle(other, true);
}

void CameraMeshToggle::Toggle(engine::Collider& other, bool shown) const {
  engine::GameObject& object = other.gameObject();
  if (object.layer() != targetLayer) return;
  if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(shown);
}
