#include "game/Scripts/PickAndDropActivity.h"

#include "engine/platform/Debug.h"

void PickAndDropActivity::Awake() {
  if (!Instance) Instance = this;
}

void PickAndDropActivity::Pick_Passengers() {
  engine::Debug::Log("PickAndDropActivity.Pick_Passengers: the pickup comes later", this);
}

void PickAndDropActivity::ZooActivity() {
  engine::Debug::Log("PickAndDropActivity.ZooActivity: the zoo view comes later", this);
}

void PickAndDropActivity::ZooPicComplete() {
  engine::Debug::Log("PickAndDropActivity.ZooPicComplete: the zoo view comes later", this);
}

void PickAndDropActivity::Drop_Passengers(engine::GameObject& target) {
  engine::Debug::Log(
      "PickAndDropActivity.Drop_Passengers(" + target.name() + "): the drop comes later", this);
}

void PickAndDropActivity::ZebraCrossingTrigger() {
  engine::Debug::Log("PickAndDropActivity.ZebraCrossingTrigger: the crossing comes later", this);
}
