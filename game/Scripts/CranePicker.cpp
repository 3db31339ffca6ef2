#include "game/Scripts/CranePicker.h"

#include "engine/platform/Debug.h"

void CranePicker::Awake() {
  if (!Instance) Instance = this;
}

void CranePicker::PushButton() {
  engine::Debug::Log("CranePicker.PushButton: the crane comes later", this);
}
