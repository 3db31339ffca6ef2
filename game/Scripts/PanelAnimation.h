#pragma once

#include "engine/core/Behaviour.h"

// Replays the tween authored on its own object from the start at every showing of the panel.
class PanelAnimation : public engine::Behaviour {
 public:
  void OnEnable() override;
};
