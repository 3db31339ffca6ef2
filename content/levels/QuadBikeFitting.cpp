/*
 * Polls after each frame until a game manager exists and reports its scene loaded, then looks up
 * three named parts of the vehicle and stores them in the train ride. LateUpdate picks the moment
 * and Fit does the lookups.
 */
#include "content/levels/QuadBikeFitting.h"

#include "content/templates/Vehicles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Debug.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/QuardBikeActivity.h"
#include "game/Scripts/Refrence.h"

namespace content {

namespace {

GameManager* Game() {
  return Refrence::Instance ? Refrence::Instance->GameManager.get() : nullptr;
}

engine::MeshRenderer* Renderer(engine::Transform* part) {
  return part ? part->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

void QuadBikeFitting::LateUpdate() {
  GameManager* game = Game();
  // Returning before the component is disabled makes the check run again next frame.
  if (!game || !game->sceneLoaded) return;
  // Once is enough: the bike stays the level's vehicle.
  SetEnabled(false);
  // The component is already off here, so a missing bike or ride is warned about once and not
  // retried.
  if (!game->GetCar || !activity) {
    engine::Debug::LogWarning("QuadBikeFitting: no bike or no train ride to fit", this);
    return;
  }
  Fit(game->GetCar->transform());
}

void QuadBikeFitting::Fit(const engine::Transform& bike) {
  if (engine::Transform* bar = bike.Find(kQuadBikeHandlebar))
    activity->quardBike_Handle = &bar->gameObject();
  activity->rightPress = Renderer(bike.Find(kQuadBikeRightPress));
  activity->leftPress = Renderer(bike.Find(kQuadBikeLeftPress));
  if (!activity->quardBike_Handle || !activity->rightPress || !activity->leftPress)
    engine::Debug::LogWarning("QuadBikeFitting: the vehicle is not the quad bike", this);
}

}  // namespace content
