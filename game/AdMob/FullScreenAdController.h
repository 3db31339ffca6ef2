#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/AdMob/FullScreenAdPolicy.h"
#include "game/AdMob/FullScreenAdUnit.h"

namespace CorvaneAssets::AdMob {

// What the rewarded, interstitial and rewarded-interstitial controllers share: a list of units,
// loads by rotation or by index, retries with back-off at the controller (automatic loads) and
// at the unit (loads at an index), shows and instant load-and-show. Each format's controller
// gives its own names to these operations and hands over its row of differences.
template <class AdT>
class FullScreenAdController : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;
  using Unit = FullScreenAdUnit<AdT>;

  // The unit chosen last, by the rotation or by a load at an index.
  int32_t lastAdIndex() const { return _lastAdIndex; }
  const FullScreenAdPolicy<AdT>& policy() const { return _policy; }
  // The unit at that place of the list, or null.
  Unit* UnitAt(int32_t index);
  // The unit at the index (the one chosen last for a negative index) holds a ready ad.
  bool IsAdAvailable(int32_t adIndex);

 protected:
  explicit FullScreenAdController(const FullScreenAdPolicy<AdT>& policy);

  virtual Unit* UnitSlot(int32_t index) = 0;
  virtual int32_t UnitCount() const = 0;

  void Load(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess, Callback onLoadFail);
  void LoadOneTime(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                   Callback onLoadFail);
  void Show(int32_t adIndex, bool reload, Callback onAdOpen, Callback onAdClose,
            Callback onViewSuccess, Callback onViewFail, Callback onRewardGranted);
  void Instant(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess, Callback onLoadFail,
               Callback onAdOpen, Callback onAdClose, Callback onViewSuccess, Callback onViewFail,
               Callback onRewardGranted);
  void DestroyAds(int32_t adIndex, bool stopReloading);
  void ResetUnitRetries(int32_t adIndex);

 private:
  void LoadNextInRotation(Callback onAdRequested, Callback onLoadSuccess, Callback onLoadFail);
  void InstantShow(int32_t adIndex, Callback onAdOpen, Callback onAdClose, Callback onViewSuccess,
                   Callback onViewFail, Callback onRewardGranted);
  // The rotation: the first unit at or after the cursor that the rotation may use, then the
  // cursor moves past it; -1 when the list holds none.
  int32_t AdIDIndex();
  int32_t NextUsable(int32_t from);
  void NoteLastIndex(int32_t index, const Unit& unit);
  void Reload();
  void ResetReloadRequests();
  void RetryStep();
  Callback Later(void (FullScreenAdController::*step)());
  // The unit, or null with a warning when the index lies outside the list.
  Unit* Checked(int32_t index);
  void LogIndexed(const char* line, int32_t index, const Unit& unit) const;

  const FullScreenAdPolicy<AdT>& _policy;
  int32_t _adIDIndex = 0;
  int32_t _lastAdIndex = 0;
  int32_t _adRequestsSent = 0;
  engine::RoutineHandle _adReloadRoutine;
  Callback _onAdRequested;
  Callback _onLoadSuccess;
  Callback _onLoadFail;
};

}  // namespace CorvaneAssets::AdMob
