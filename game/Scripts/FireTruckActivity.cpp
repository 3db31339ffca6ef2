/*
 * Publishes a fire-truck activity through Instance unless one is set; its start only logs.
 */
#include "game/Scripts/FireTruckActivity.h"

#include "engine/platform/Debug.h"

void FireTruckActivity::Awake() {
  if (!Instance) Instance = this;
}

void FireTruckActivity::FireTruckActivity_ON() {
  engine::Debug::Log("FireTruckActivity.FireTruckActivity_ON: the fire fight comes later", this);
}
