#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/AdMob/AdManager.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/AdValue.h"
#include "sdk/ads/Reward.h"

namespace CorvaneAssets::AdMob {

template <class AdT>
class FullScreenAdController;

// One ad unit of a full-screen controller: one configured identifier holding at most one loaded
// ad, with its own retry with back-off. Units live in their controller's list and reach
// themselves again, after any wait, through the controller and their index, so nothing of a
// destroyed controller is ever touched.
//
// The ads SDK raises its events and load completions on the main thread (the manager switches
// it before any request), so the unit's plain fields are main-thread only.
template <class AdT>
class FullScreenAdUnit {
 public:
  using Callback = std::function<void()>;

  FullScreenAdUnit(std::string adUnitID, bool excludeFromAutoplay, int32_t retryCounterStart);

  const std::string& AdUnitID() const { return _adUnitID; }
  bool ExcludeFromAutoplay() const { return _excludeFromAutoplay; }
  // Holds an ad the SDK can show.
  bool IsAdAvailable() const;
  void ResetReloadRequests();

 protected:
  void Load(bool reload, Callback onAdRequested, Callback onLoadSuccess, Callback onLoadFail);
  void Show(bool reload, bool forceReload, Callback onAdOpen, Callback onAdClose,
            Callback onViewSuccess, Callback onViewFail, Callback onRewardGranted);
  void DestroyAd(bool stopReloading);
  const std::shared_ptr<AdT>& ad() const { return _ad; }

 private:
  friend class FullScreenAdController<AdT>;
  using Controller = FullScreenAdController<AdT>;
  using EventSlot = engine::Event<> AdManager::AdEvents::*;

  void Bind(Controller& owner, int32_t index);
  // A step of this unit that runs later only while the controller and the unit still exist.
  Callback Later(void (FullScreenAdUnit::*step)()) const;
  // The callback, then the format's event: one action, as every result is handed over.
  Callback ThenEvent(Callback callback, EventSlot event) const;
  void Broadcast(Callback callback, EventSlot event) const;

  void Loaded(std::shared_ptr<AdT> ad, const Callback& onLoadSuccess);
  void LoadFailed(bool reload, const std::optional<sdk::ads::AdError>& error,
                  const Callback& onLoadSuccess, const Callback& onLoadFail);
  void RetryStep();
  void Reload();
  void CheckAndPerformReload();
  void ForgetAd();
  void Attach(Callback onAdOpen, Callback onAdClose, Callback onViewSuccess, Callback onViewFail);
  void Opened(const Callback& onAdOpen);
  void Closed(const Callback& onAdClose);
  void FailedToShow(const sdk::ads::AdError& error, const Callback& onViewFail);
  void Impression(const Callback& onViewSuccess);
  void RewardEarned(const sdk::ads::Reward& reward, const Callback& onRewardGranted);
  void SetOnScreen(bool onScreen) const;

  std::string _adUnitID;
  bool _excludeFromAutoplay = false;
  Callback _onAdRequested;
  Callback _onLoadSuccess;
  Callback _onLoadFail;
  std::shared_ptr<AdT> _ad;
  engine::RoutineHandle _adReloadRoutine;
  int32_t _retryCounterStart = 0;
  int32_t _adRequestsSent = 0;
  bool _reloadOnLoadFail = false;
  bool _reloadAfterCompletion = false;

  engine::Ref<Controller> _owner;
  int32_t _index = -1;
};

}  // namespace CorvaneAssets::AdMob
