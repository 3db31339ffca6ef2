#include "game/AdMob/FullScreenAdController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/platform/Debug.h"
#include "game/AdMob/AdRotation.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/ads/RewardedInterstitialAd.h"

namespace CorvaneAssets::AdMob {

template <class AdT>
FullScreenAdController<AdT>::FullScreenAdController(const FullScreenAdPolicy<AdT>& policy)
    : _policy(policy), _adRequestsSent(policy.retryCounterStart) {}

template <class AdT>
typename FullScreenAdController<AdT>::Unit* FullScreenAdController<AdT>::UnitAt(int32_t index) {
  Unit* unit = UnitSlot(index);
  if (unit) unit->Bind(*this, index);
  return unit;
}

template <class AdT>
typename FullScreenAdController<AdT>::Unit* FullScreenAdController<AdT>::Checked(int32_t index) {
  Unit* unit = UnitAt(index);
  if (!unit)
    engine::Debug::LogWarning(std::string("Admob - ") + _policy.formatName +
                              " Ad: no ad unit at index " + std::to_string(index));
  return unit;
}

template <class AdT>
void FullScreenAdController<AdT>::LogIndexed(const char* line, int32_t index,
                                             const Unit& unit) const {
  engine::Debug::Log(std::string(line) + std::to_string(index) + " with ID : " + unit.AdUnitID());
}

template <class AdT>
typename FullScreenAdController<AdT>::Callback FullScreenAdController<AdT>::Later(
    void (FullScreenAdController::*step)()) {
  return [self = engine::Ref<FullScreenAdController>(this), step] {
    if (self) (self.get()->*step)();
  };
}

template <class AdT>
void FullScreenAdController<AdT>::NoteLastIndex(int32_t index, const Unit& unit) {
  if (_policy.lastIndexIgnoresExclusion || !unit.ExcludeFromAutoplay()) _lastAdIndex = index;
}

template <class AdT>
int32_t FullScreenAdController<AdT>::NextUsable(int32_t from) {
  return AdRotation::NextUsable(
      from, UnitCount(), [this](int32_t index) { return UnitAt(index)->ExcludeFromAutoplay(); });
}

template <class AdT>
int32_t FullScreenAdController<AdT>::AdIDIndex() {
  const int32_t index = NextUsable(_adIDIndex);
  if (index < 0) return -1;
  _lastAdIndex = index;
  _adIDIndex = NextUsable((index + 1) % UnitCount());
  return index;
}

template <class AdT>
void FullScreenAdController<AdT>::Load(int32_t adIndex, Callback onAdRequested,
                                       Callback onLoadSuccess, Callback onLoadFail) {
  if (adIndex < 0) {
    LoadNextInRotation(std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
    return;
  }
  Unit* unit = Checked(adIndex);
  if (!unit) return;
  LogIndexed(_policy.lines.load, adIndex, *unit);
  NoteLastIndex(adIndex, *unit);
  if (unit->IsAdAvailable()) {
    LogIndexed(_policy.lines.alreadyLoaded, adIndex, *unit);
    return;
  }
  unit->Load(true, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
}

template <class AdT>
void FullScreenAdController<AdT>::LoadNextInRotation(Callback onAdRequested, Callback onLoadSuccess,
                                                     Callback onLoadFail) {
  if (_adIDIndex < 0 || _adIDIndex >= UnitCount()) _adIDIndex = 0;
  Unit* cursor = Checked(_adIDIndex);
  if (!cursor) return;
  LogIndexed(_policy.lines.load, _adIDIndex, *cursor);
  if (cursor->IsAdAvailable()) {
    LogIndexed(_policy.lines.alreadyLoaded, _adIDIndex, *cursor);
    NoteLastIndex(_adIDIndex, *cursor);
    return;
  }
  _onAdRequested = onAdRequested;
  _onLoadSuccess = onLoadSuccess;
  _onLoadFail = onLoadFail;
  const int32_t index = AdIDIndex();
  if (index < 0) {
    engine::Debug::LogWarning(std::string("Admob - ") + _policy.formatName +
                              " Ad: every ad unit is excluded from the rotation");
    return;
  }
  UnitAt(index)->Load(
      false, std::move(onAdRequested),
      AdManager::Chain(std::move(onLoadSuccess),
                       Later(&FullScreenAdController::ResetReloadRequests)),
      AdManager::Chain(std::move(onLoadFail), Later(&FullScreenAdController::RetryStep)));
}

template <class AdT>
void FullScreenAdController<AdT>::LoadOneTime(int32_t adIndex, Callback onAdRequested,
                                              Callback onLoadSuccess, Callback onLoadFail) {
  Unit* unit = Checked(adIndex);
  if (!unit) return;
  LogIndexed(_policy.lines.oneTimeLoad, adIndex, *unit);
  NoteLastIndex(adIndex, *unit);
  if (unit->IsAdAvailable()) {
    LogIndexed(_policy.lines.alreadyLoaded, adIndex, *unit);
    return;
  }
  unit->Load(false, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
}

template <class AdT>
void FullScreenAdController<AdT>::Show(int32_t adIndex, bool reload, Callback onAdOpen,
                                       Callback onAdClose, Callback onViewSuccess,
                                       Callback onViewFail, Callback onRewardGranted) {
  if (adIndex < 0) {
    Unit* unit = Checked(_lastAdIndex);
    if (!unit) return;
    LogIndexed(_policy.lines.show, _lastAdIndex, *unit);
    // The next load goes on through the rotation.
    if (reload) {
      onAdClose = AdManager::Chain(std::move(onAdClose), Later(&FullScreenAdController::Reload));
      onViewFail = AdManager::Chain(std::move(onViewFail), Later(&FullScreenAdController::Reload));
    }
    unit->Show(false, false, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
               std::move(onViewFail), std::move(onRewardGranted));
    return;
  }
  Unit* unit = Checked(adIndex);
  if (!unit) return;
  LogIndexed(_policy.lines.show, adIndex, *unit);
  unit->Show(reload, _policy.indexedShowForcesRetry && reload, std::move(onAdOpen),
             std::move(onAdClose), std::move(onViewSuccess), std::move(onViewFail),
             std::move(onRewardGranted));
}

template <class AdT>
void FullScreenAdController<AdT>::Instant(int32_t adIndex, Callback onAdRequested,
                                          Callback onLoadSuccess, Callback onLoadFail,
                                          Callback onAdOpen, Callback onAdClose,
                                          Callback onViewSuccess, Callback onViewFail,
                                          Callback onRewardGranted) {
  Unit* unit = Checked(adIndex);
  if (!unit) return;
  Callback show = [self = engine::Ref<FullScreenAdController>(this), adIndex, onAdOpen, onAdClose,
                   onViewSuccess, onViewFail, onRewardGranted] {
    if (self)
      self->InstantShow(adIndex, onAdOpen, onAdClose, onViewSuccess, onViewFail, onRewardGranted);
  };
  if (unit->IsAdAvailable()) {
    LogIndexed(_policy.lines.alreadyLoaded, adIndex, *unit);
    show();
    return;
  }
  LogIndexed(_policy.lines.instantLoad, adIndex, *unit);
  unit->Load(false, std::move(onAdRequested),
             AdManager::Chain(std::move(onLoadSuccess), std::move(show)), std::move(onLoadFail));
}

template <class AdT>
void FullScreenAdController<AdT>::InstantShow(int32_t adIndex, Callback onAdOpen,
                                              Callback onAdClose, Callback onViewSuccess,
                                              Callback onViewFail, Callback onRewardGranted) {
  Unit* unit = Checked(adIndex);
  if (!unit) return;
  LogIndexed(_policy.lines.instantShow, adIndex, *unit);
  unit->Show(false, false, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
             std::move(onViewFail), std::move(onRewardGranted));
}

template <class AdT>
bool FullScreenAdController<AdT>::IsAdAvailable(int32_t adIndex) {
  Unit* unit = Checked(adIndex < 0 ? _lastAdIndex : adIndex);
  return unit && unit->IsAdAvailable();
}

template <class AdT>
void FullScreenAdController<AdT>::DestroyAds(int32_t adIndex, bool stopReloading) {
  if (stopReloading) ResetReloadRequests();
  if (adIndex >= 0) {
    if (Unit* unit = Checked(adIndex)) unit->DestroyAd(stopReloading);
    return;
  }
  for (int32_t index = 0; index < UnitCount(); ++index) UnitAt(index)->DestroyAd(stopReloading);
}

template <class AdT>
void FullScreenAdController<AdT>::ResetUnitRetries(int32_t adIndex) {
  Unit* unit = Checked(adIndex);
  if (!unit) return;
  engine::Debug::Log(_policy.lines.retriesStopped + std::to_string(adIndex));
  unit->_reloadOnLoadFail = false;
  unit->ResetReloadRequests();
}

template <class AdT>
void FullScreenAdController<AdT>::Reload() {
  Load(-1, _onAdRequested, _onLoadSuccess, _onLoadFail);
}

template <class AdT>
void FullScreenAdController<AdT>::RetryStep() {
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  const int32_t failures = ++_adRequestsSent;
  const float wait = std::exp2(static_cast<float>(std::min(failures, 6)));
  _adReloadRoutine = manager->ReloadAd(wait, Later(&FullScreenAdController::Reload),
                                       Later(&FullScreenAdController::ResetReloadRequests));
}

template <class AdT>
void FullScreenAdController<AdT>::ResetReloadRequests() {
  _adRequestsSent = _policy.retryCounterStart;
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  manager->BroadcastAdResult([self = engine::Ref<FullScreenAdController>(this)] {
    if (self && AdManager::Main) AdManager::Main->StopReloading(self->_adReloadRoutine);
  });
}

template class FullScreenAdController<sdk::ads::InterstitialAd>;
template class FullScreenAdController<sdk::ads::RewardedAd>;
template class FullScreenAdController<sdk::ads::RewardedInterstitialAd>;

}  // namespace CorvaneAssets::AdMob
