#pragma once

#include "engine/core/Behaviour.h"

// A close button that can only be pressed a while after it shows, so a player reaching for
// what was there before does not close the panel by accident. Works on the image and button
// of its own object.
class Cross_btn : public engine::Behaviour {
 public:
  // Seconds of game time between the showing and the button becoming usable.
  static constexpr float kDelay = 3.0f;

  void OnEnable() override;
  void OnDisable() override;

  // Shows the button and makes it usable.
  void activebtn();

 private:
  void SetUsable(bool usable);
};
