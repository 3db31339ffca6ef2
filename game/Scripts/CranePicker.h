#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The crane's hook: picks and drops the wood under it. Only the push button's action is here
// so far; it writes a console line until the activity comes.
class CranePicker : public engine::Behaviour {
 public:
  static inline engine::Ref<CranePicker> Instance;

  void Awake() override;

  // The cockpit push button's action on vehicles without a siren.
  void PushButton();
};
