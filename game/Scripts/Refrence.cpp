#include "game/Scripts/Refrence.h"

void Refrence::Awake() {
  // A locator destroyed with its scene leaves the handle empty, so the new scene claims it.
  if (!Instance) Instance = this;
}
