/*
 * Publishes a cockpit through Instance unless a live one is set.
 */
#include "game/Scripts/DashBoard.h"

void DashBoard::Awake() {
  if (!Instance) Instance = this;
}
