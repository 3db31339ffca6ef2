/*
 * Publishes a crane activity through Instance if none is set; its start only logs.
 */
#include "game/Scripts/CraneActivity.h"

#include "engine/platform/Debug.h"

void CraneActivity::Awake() {
  if (!Instance) Instance = this;
}

void CraneActivity::CraneActivityOn() {
  engine::Debug::Log("CraneActivity.CraneActivityOn: the crane comes later", this);
}
