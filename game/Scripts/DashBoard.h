#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

class SteeringWheelC;

// The 3-D cockpit: its interchangeable items, one object per shop catalogue entry, same index,
// and the shown 3-D wheel (or the quad bike's handlebar) that turns with the on-screen wheel.
class DashBoard : public engine::Behaviour {
 public:
  static inline engine::Ref<DashBoard> Instance;

  std::vector<engine::Ref<engine::GameObject>> steerings;
  // Index of the 3-D steering wheel shown now.
  int32_t currentSteering_3d = 0;
  std::vector<engine::Ref<engine::GameObject>> shifters;
  std::vector<engine::Ref<engine::GameObject>> leftBoardItems;
  std::vector<engine::Ref<engine::GameObject>> rightBoardItems;
  // The on-screen wheel, taken on the first frame.
  engine::Ref<::SteeringWheelC> SteeringWheel;
  // Index of the shifter shown now.
  int32_t currentShifter_3d = 0;
  // How fast the 3-D wheel follows, per second.
  float rotationSmoothness = 10.0f;

  void Awake() override;
  void Start() override;

  // The 3-D objects of one item kind (0 wheels, 1 shifters, 2 left, 3 right); null past them.
  const std::vector<engine::Ref<engine::GameObject>>* ItemsOfKind(int32_t kind) const;

  // One smoothing step of the 3-D wheel toward the on-screen wheel's angle.
  void UpdateSteeringAngle();

 private:
  engine::Routine LevelReady();
  // What turns now: the bike's handlebar on the quad bike, else the shown 3-D wheel.
  engine::GameObject* TurningItem(float& restPitch);

  // The last index warned about, so a bad one is reported once, not every frame.
  int32_t warnedSteering_ = -1;
  bool warnedHandle_ = false;
};
