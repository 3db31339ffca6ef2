#pragma once

#include <functional>

#include "sdk/ads/InitializationStatus.h"

namespace sdk::ads {

// The ads SDK's entry: initialisation, the main-thread switch and its main-thread executor.
class MobileAds {
 public:
  // Once on, every ad event and load completion is posted to the main-thread executor (it
  // never runs inside a load or show call, which holds in either setting).
  static void SetRaiseAdEventsOnMainThread(bool raise);
  static bool raiseAdEventsOnMainThread();

  // The completion gets every adapter's state; it is not posted to the main thread (a worker
  // thread in the default face).
  static void Initialize(std::function<void(const InitializationStatus&)> done);
  static bool initialized();

  // The SDK's main-thread executor: runs the action on the main thread in a later frame, in
  // posting order (engine::MainThreadExecutor; actions posted before a reset are dropped).
  static void PostToMainThread(std::function<void()> action);
};

}  // namespace sdk::ads
