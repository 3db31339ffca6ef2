#include "game/Scripts/GetLevelReference.h"

void GetLevelReference::Awake() {
  // The reference of an unloaded level counts as none, so the new level claims it.
  if (!Instance) Instance = this;
}

// The target arrow comes with the level reference's own work; until then there is none to run.
void GetLevelReference::StartFollowTarget() {}

void GetLevelReference::StopFollowTarget() {}
