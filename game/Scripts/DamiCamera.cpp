/*
 * Looks up the spawned vehicle once, a second after the start. From then on each late update eases
 * this object toward a point fixed in the vehicle's own axes and turns it to face the vehicle;
 * without a target it stays where it is.
 */
#include "game/Scripts/DamiCamera.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "packages/tween/Tweening.h"

namespace {

// The vehicle is spawned once the level has loaded; look for it a second after the start.
constexpr float kTargetDelay = 1.0f;

}  // namespace

void DamiCamera::Start() {
  engine::Ref<DamiCamera> self(this);
  tween::DelayedCall(*this, kTargetDelay, [self] {
    if (!self) return;
    const auto& locator = Refrence::Instance;
    const GameManager* game = locator ? locator->GameManager.get() : nullptr;
    if (!game || !game->GetCar) {
      engine::Debug::LogWarning("DamiCamera: no spawned vehicle to follow", self.get());
      return;
    }
    self->target = &game->GetCar->transform();
  });
}

void DamiCamera::LateUpdate() {
  if (!target) return;
  const engine::Vector3 desired = target->position() + target->rotation() * offset;
  // The clamp keeps a long frame from overshooting: at speed 5 a 0.02 s frame covers a tenth of
  // the gap.
  const float share = engine::Mathf::Clamp01(followSpeed * engine::Time::deltaTime());
  transform().SetPosition(engine::Vector3::Lerp(transform().position(), desired, share));
  transform().LookAt(*target);
}
