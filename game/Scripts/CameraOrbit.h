#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/time/Routine.h"

// Circles a target endlessly after a win, a failure or an activity's end.
class CameraOrbit : public engine::Behaviour {
 public:
  static inline engine::Ref<CameraOrbit> Instance;

  engine::Ref<engine::Transform> Target;
  float radius = 10.0f;
  float height = 3.0f;
  float angle = 0.0f;
  float rotationSpeed = 20.0f;

  void Awake() override;
  void Start() override;
  // Starts the orbit once in this component's life, and only while its object is active.
  void StartRotation();

 private:
  engine::Routine Orbit();
  // Clears the follow and look-at targets of a virtual camera on this object.
  void ReleaseVirtualCamera();

  engine::RoutineHandle orbitRoutine_;
};
