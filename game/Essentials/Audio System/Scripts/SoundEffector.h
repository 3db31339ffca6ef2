#pragma once

namespace Mirthwood::Essentials::Audio {

// The settings of one sound zone, as a level or a demo hands them over.
struct SoundEffector {
  // The zone's radius and its source's hearing distance.
  float AudioEffectRange = 0.0f;
  // The detector's radius.
  float PlayerDetectionRange = 0.0f;
  // Play the clip once per pause instead of looping it.
  bool AllowAudioDelay = false;
  // Seconds of game time between two plays.
  float Delay = 0.0f;
};

}  // namespace Mirthwood::Essentials::Audio
