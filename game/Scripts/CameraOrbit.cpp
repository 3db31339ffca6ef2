#include "game/Scripts/CameraOrbit.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/time/Time.h"
#include "packages/vcam/VirtualCamera.h"

void CameraOrbit::Awake() {
  // Activities tune the first live orbit; one left from an unloaded scene counts as none.
  if (!Instance) Instance = this;
}

void CameraOrbit::Start() {
  rotationSpeed = engine::Random::value() < 0.5f ? 20.0f : -20.0f;
}

void CameraOrbit::StartRotation() {
  // The handle stays set after the orbit ends, so a stopped orbit never comes back.
  if (orbitRoutine_ || !gameObject().activeInHierarchy()) return;
  orbitRoutine_ = StartCoroutine(Orbit());
}

void CameraOrbit::ReleaseVirtualCamera() {
  // A virtual camera with targets is placed by its solve after we move it; the orbit owns the
  // camera from now on, whichever road (win, fail, activity) started it.
  auto* virtualCamera = GetComponent<vcam::VirtualCamera>();
  if (!virtualCamera) return;
  virtualCamera->follow.reset();
  virtualCamera->lookAt.reset();
}

engine::Routine CameraOrbit::Orbit() {
  ReleaseVirtualCamera();
  if (Target) {
    const engine::Vector3 offset = transform().position() - Target->position();
    angle = std::atan2(offset.x, offset.z) * engine::Mathf::Rad2Deg;
  }
  while (true) {
    if (Target) {
      // Someone may hand the camera targets again mid-orbit; the orbit keeps it.
      ReleaseVirtualCamera();
      angle += rotationSpeed * engine::Time::deltaTime();
      const float radians = angle * engine::Mathf::Deg2Rad;
      transform().SetPosition(Target->position() + engine::Vector3{std::sin(radians) * radius,
                                                                   height,
                                                                   std::cos(radians) * radius});
      transform().LookAt(*Target);
    }
    const engine::NextFrame nextFrame;
    co_await nextFrame;
  }
}
