#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The ears of the scene, usually on the main camera. The volume and the pause are global, as
// there is one output.
class AudioListener : public Behaviour {
 public:
  static float volume();
  // Clamped to 0..1.
  static void SetVolume(float volume);
  // While paused, sources hold their place (unless they ignore the listener's pause).
  static bool pause();
  static void SetPause(bool pause);

  // The first active and enabled listener, or null.
  static AudioListener* Current();

  AudioListener();
};

}  // namespace engine
