#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The 3-D cockpit's interchangeable items, one object per shop catalogue entry, same index.
// Only the item arrays are here so far; the wheel turning comes later.
class DashBoard : public engine::Behaviour {
 public:
  static inline engine::Ref<DashBoard> Instance;

  std::vector<engine::Ref<engine::GameObject>> steerings;
  // Index of the 3-D steering wheel shown now.
  int32_t currentSteering_3d = 0;
  std::vector<engine::Ref<engine::GameObject>> shifters;
  // Index of the shifter shown now.
  int32_t currentShifter_3d = 0;
  std::vector<engine::Ref<engine::GameObject>> leftBoardItems;
  std::vector<engine::Ref<engine::GameObject>> rightBoardItems;

  void Awake() override;
};
