#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The crane level's wood loading. Only the start that the crane zone calls is here so far; it
// writes a console line until the activity comes.
class CraneActivity : public engine::Behaviour {
 public:
  static inline engine::Ref<CraneActivity> Instance;

  void Awake() override;

  void CraneActivityOn();
};
