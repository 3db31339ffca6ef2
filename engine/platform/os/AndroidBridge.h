#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/os/AndroidResult.h"
#include "engine/platform/os/AndroidVibrator.h"

namespace engine {

// An activity start the game asked for ("android.content.Intent" with its action).
struct AndroidIntent {
  std::string action;
};

struct StartedActivity {
  AndroidIntent intent;
  bool ok = true;
  std::string message;
};

// The phone's OS as the game reaches it through the engine's bridge, simulated: an API level,
// the vibrator service and activity starts. Nothing really vibrates or opens; every call is
// recorded so tests can read it. Main thread only.
class AndroidBridge {
 public:
  // The device's platform API level ("SDK_INT"); 33 unless set.
  static int32_t apiLevel();
  static void SetApiLevel(int32_t level);

  static AndroidVibrator& vibrator();

  // Starts the activity for an intent from the current activity. Fails, as the phone would, for
  // an action no installed activity handles, and with the scripted message while one is set.
  static AndroidResult StartActivity(const AndroidIntent& intent);
  static const std::vector<StartedActivity>& startedActivities();
  // Every later start fails with this message; an empty message ends the failures.
  static void SetStartActivityFailure(std::string message);

  // Back to a fresh phone (also at every engine reset).
  static void Reset();
};

}  // namespace engine
