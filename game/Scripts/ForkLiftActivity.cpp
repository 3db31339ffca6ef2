/*
 * Publishes a fork-lift activity through Instance unless one is set.
 */
#include "game/Scripts/ForkLiftActivity.h"

void ForkLiftActivity::Awake() {
  if (!Instance) Instance = this;
}
