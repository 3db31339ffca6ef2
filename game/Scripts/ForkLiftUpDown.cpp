/*
 * Publishes a fork button through Instance unless one is set.
 */
#include "game/Scripts/ForkLiftUpDown.h"

void ForkLiftUpDown::Awake() {
  if (!Instance) Instance = this;
}
