#pragma once

#include <cstdint>

namespace CorvaneAssets::AdMob {

// When an ad button loads its ad.
enum class LoadingTypes : int32_t {
  // Only when scene wiring calls its LoadAd.
  Custom = 0,
  // Once, when the button is created.
  Awake = 1,
  // Every time the button is enabled, the first time included.
  Enable = 2,
  // At the click, together with the show.
  Instant = 3,
};

}  // namespace CorvaneAssets::AdMob
