/*
 * Copies the holder's position each frame; without a holder nothing moves.
 */
#include "game/Scripts/GetAndSetPosition.h"

void GetAndSetPosition::Update() {
  if (positionHolder) transform().SetPosition(positionHolder->position());
}
