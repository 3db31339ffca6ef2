#include "app/PedestrianWatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "game/Scripts/AICharacter.h"
#include "packages/splines/SplineFollower.h"

namespace app {

namespace {

// The stretch of road the driver watches, along the car from its centre.
constexpr float kBehind = 2.5f;
constexpr float kAhead = 18.0f;
// Half the car's width, a walker's and a margin: a walker this close to the car's line is in
// its way, walking or not.
constexpr float kInTheWay = 2.5f;
// A walker heading for the car's line from this far is about to step into its way.
constexpr float kApproaching = 7.0f;
// How squarely it must head for the line (the cosine); one along the verge is not crossing.
constexpr float kHeadingIn = 0.3f;

engine::Vector3 Flat(engine::Vector3 v) {
  return engine::Vector3{v.x, 0.0f, v.z}.normalized();
}

}  // namespace

bool PedestrianWatch::HoldsTheCar(uint64_t levelId, const engine::Transform& car) {
  if (levelId != levelId_) {
    levelId_ = levelId;
    LookAround();
  }
  if (RedLight()) return true;
  for (const auto& walker : walkers_)
    if (walker && walker->gameObject().activeInHierarchy() && InTheWay(*walker, car)) return true;
  return false;
}

void PedestrianWatch::LookAround() {
  walkers_.clear();
  for (engine::GameObject* figure : engine::GameObject::FindGameObjectsWithTag("Character"))
    if (auto* walker = figure->GetComponent<AICharacter>()) walkers_.emplace_back(walker);
  redLight_.reset();
  if (engine::GameObject* signal = engine::GameObject::Find("CrossingSignal"))
    if (engine::Transform* red = signal->transform().Find("RedLight"))
      redLight_ = &red->gameObject();
}

bool PedestrianWatch::RedLight() const {
  return redLight_ && redLight_->activeInHierarchy();
}

bool PedestrianWatch::InTheWay(const AICharacter& walker, const engine::Transform& car) {
  const engine::Vector3 forward = Flat(car.forward());
  const engine::Vector3 right{forward.z, 0.0f, -forward.x};
  const engine::Vector3 offset = walker.transform().position() - car.position();
  const float along = engine::Vector3::Dot(offset, forward);
  if (along < -kBehind || along > kAhead) return false;
  const float across = engine::Vector3::Dot(offset, right);
  if (engine::Mathf::Abs(across) < kInTheWay) return true;
  const auto& follower = walker.splineFollower;
  if (!follower || !follower->follow || engine::Mathf::Abs(across) >= kApproaching) return false;
  // Positive while it walks toward the car's line.
  const float heading = -engine::Vector3::Dot(Flat(walker.transform().forward()), right);
  return (across > 0.0f ? heading : -heading) > kHeadingIn;
}

}  // namespace app
