/*
 * Registers the scene's quad-bike activity as the shared instance and answers its train and gear
 * calls with a console line.
 */
#include "game/Scripts/QuardBikeActivity.h"

#include "engine/platform/Debug.h"

// The first one awake keeps the handle; later ones leave it alone.
void QuardBikeActivity::Awake() {
  if (!Instance) Instance = this;
}

void QuardBikeActivity::ForwardPressBTN() {
  engine::Debug::Log("QuardBikeActivity.ForwardPressBTN: the gear lights come later", this);
}

void QuardBikeActivity::BackwardPressBTN() {
  engine::Debug::Log("QuardBikeActivity.BackwardPressBTN: the gear lights come later", this);
}

void QuardBikeActivity::PlayTrain() {
  engine::Debug::Log("QuardBikeActivity.PlayTrain: the train ride comes later", this);
}
