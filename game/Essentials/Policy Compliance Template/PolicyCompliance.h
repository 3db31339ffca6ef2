#pragma once

#include <string>

#include "engine/core/Behaviour.h"

// A button target that opens a link; the scene gives the address as the button's argument.
class PolicyCompliance : public engine::Behaviour {
 public:
  void OpenURL(const std::string& url);
};
