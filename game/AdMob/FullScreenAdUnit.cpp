#include "game/AdMob/FullScreenAdUnit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "game/AdMob/FullScreenAdController.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/ads/RewardedInterstitialAd.h"

namespace CorvaneAssets::AdMob {
namespace {

using RewardHandler = std::function<void(const sdk::ads::Reward&)>;

void ShowAd(sdk::ads::InterstitialAd& ad, const RewardHandler&) {
  ad.Show();
}

template <class AdT>
void ShowAd(AdT& ad, RewardHandler onReward) {
  ad.Show(std::move(onReward));
}

// The shortest text that reads back as the same number: 10 gives "10", 3.5 gives "3.5".
std::string AmountText(double amount) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, amount);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

template <class AdT>
FullScreenAdUnit<AdT>* Resolve(const engine::Ref<FullScreenAdController<AdT>>& owner,
                               int32_t index) {
  return owner ? owner->UnitAt(index) : nullptr;
}

}  // namespace

template <class AdT>
FullScreenAdUnit<AdT>::FullScreenAdUnit(std::string adUnitID, bool excludeFromAutoplay,
                                        int32_t retryCounterStart)
    : _adUnitID(std::move(adUnitID)),
      _excludeFromAutoplay(excludeFromAutoplay),
      _retryCounterStart(retryCounterStart),
      _adRequestsSent(retryCounterStart) {}

template <class AdT>
bool FullScreenAdUnit<AdT>::IsAdAvailable() const {
  return _ad && _ad->CanShow();
}

template <class AdT>
void FullScreenAdUnit<AdT>::Bind(Controller& owner, int32_t index) {
  if (_owner.get() != &owner) _owner = engine::Ref<Controller>(&owner);
  _index = index;
}

template <class AdT>
typename FullScreenAdUnit<AdT>::Callback FullScreenAdUnit<AdT>::Later(
    void (FullScreenAdUnit::*step)()) const {
  return [owner = _owner, index = _index, step] {
    if (FullScreenAdUnit* unit = Resolve(owner, index)) (unit->*step)();
  };
}

template <class AdT>
typename FullScreenAdUnit<AdT>::Callback FullScreenAdUnit<AdT>::ThenEvent(Callback callback,
                                                                          EventSlot event) const {
  auto events = _owner->policy().events;
  return AdManager::Chain(std::move(callback), [events, event] {
    if (AdManager* manager = AdManager::Main.get()) ((manager->*events)().*event).Invoke();
  });
}

template <class AdT>
void FullScreenAdUnit<AdT>::Broadcast(Callback callback, EventSlot event) const {
  if (AdManager* manager = AdManager::Main.get())
    manager->BroadcastAdResult(ThenEvent(std::move(callback), event));
}

template <class AdT>
void FullScreenAdUnit<AdT>::Load(bool reload, Callback onAdRequested, Callback onLoadSuccess,
                                 Callback onLoadFail) {
  AdManager* manager = AdManager::Main.get();
  if (!_owner || !manager) {
    engine::Debug::LogWarning("Admob - no AdManager to load the unit at index " +
                              std::to_string(_index) + " through");
    return;
  }
  const FullScreenAdPolicy<AdT>& policy = _owner->policy();
  if (policy.retryFlagWrittenAtLoad) _reloadOnLoadFail = reload;
  ForgetAd();
  const std::string id =
      engine::Application::isDevelopmentBuild() ? std::string(policy.testAdId) : _adUnitID;
  _onAdRequested = onAdRequested;
  const sdk::ads::AdRequest request = manager->GenerateAdRequest(
      false, ThenEvent(std::move(onAdRequested), &AdManager::AdEvents::OnAdRequested));
  AdT::Load(id, request,
            [owner = _owner, index = _index, reload, onLoadSuccess = std::move(onLoadSuccess),
             onLoadFail = std::move(onLoadFail)](std::shared_ptr<AdT> ad,
                                                 std::optional<sdk::ads::AdError> error) {
              FullScreenAdUnit* unit = Resolve(owner, index);
              if (!unit) return;
              if (ad && !error) {
                unit->Loaded(std::move(ad), onLoadSuccess);
              } else {
                unit->LoadFailed(reload, error, onLoadSuccess, onLoadFail);
              }
            });
}

template <class AdT>
void FullScreenAdUnit<AdT>::Loaded(std::shared_ptr<AdT> ad, const Callback& onLoadSuccess) {
  const FullScreenAdLines& lines = _owner->policy().lines;
  std::string line = lines.loaded;
  if (lines.loadedNamesResponse && ad->responseInfo()) line += ad->responseInfo()->ToString();
  engine::Debug::Log(line);
  _ad = std::move(ad);
  // Also ends a retry still waiting, so it cannot replace the ad just loaded.
  ResetReloadRequests();
  _onLoadSuccess = onLoadSuccess;
  Broadcast(onLoadSuccess, &AdManager::AdEvents::OnAdLoadSuccess);
}

template <class AdT>
void FullScreenAdUnit<AdT>::LoadFailed(bool reload, const std::optional<sdk::ads::AdError>& error,
                                       const Callback& onLoadSuccess, const Callback& onLoadFail) {
  const FullScreenAdPolicy<AdT>& policy = _owner->policy();
  engine::Debug::LogWarning(std::string(policy.lines.loadFailed) +
                            (error ? error->ToString() : std::string()));
  if (!policy.retryFlagWrittenAtLoad) _reloadOnLoadFail = reload;
  if (_reloadOnLoadFail) {
    // The retry reports to this load's caller, not to whoever succeeded last.
    _onLoadSuccess = onLoadSuccess;
    if (AdManager* manager = AdManager::Main.get())
      manager->BroadcastAdResult(Later(&FullScreenAdUnit::RetryStep));
  } else {
    ResetReloadRequests();
  }
  _onLoadFail = onLoadFail;
  Broadcast(onLoadFail, &AdManager::AdEvents::OnAdLoadFail);
}

template <class AdT>
void FullScreenAdUnit<AdT>::RetryStep() {
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  const int32_t failures = ++_adRequestsSent;
  const float wait = std::exp2(static_cast<float>(std::min(failures, 6)));
  _adReloadRoutine = manager->ReloadAd(wait, Later(&FullScreenAdUnit::Reload),
                                       Later(&FullScreenAdUnit::ResetReloadRequests));
}

template <class AdT>
void FullScreenAdUnit<AdT>::ResetReloadRequests() {
  _adRequestsSent = _retryCounterStart;
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  // Reads the routine when the step runs, so a retry armed meanwhile is stopped too.
  manager->BroadcastAdResult([owner = _owner, index = _index] {
    FullScreenAdUnit* unit = Resolve(owner, index);
    if (unit && AdManager::Main) AdManager::Main->StopReloading(unit->_adReloadRoutine);
  });
}

template <class AdT>
void FullScreenAdUnit<AdT>::Reload() {
  Load(_reloadOnLoadFail, _onAdRequested, _onLoadSuccess, _onLoadFail);
}

template <class AdT>
void FullScreenAdUnit<AdT>::CheckAndPerformReload() {
  if (!_reloadAfterCompletion) return;
  if (AdManager* manager = AdManager::Main.get())
    manager->BroadcastAdResult(Later(&FullScreenAdUnit::Reload));
}

template <class AdT>
void FullScreenAdUnit<AdT>::ForgetAd() {
  if (!_ad) return;
  _ad->Destroy();
  _ad.reset();
}

template <class AdT>
void FullScreenAdUnit<AdT>::DestroyAd(bool stopReloading) {
  ForgetAd();
  if (stopReloading) ResetReloadRequests();
}

template <class AdT>
void FullScreenAdUnit<AdT>::Show(bool reload, bool forceReload, Callback onAdOpen,
                                 Callback onAdClose, Callback onViewSuccess, Callback onViewFail,
                                 Callback onRewardGranted) {
  if (!_owner) return;
  const FullScreenAdPolicy<AdT>& policy = _owner->policy();
  if (forceReload) _reloadOnLoadFail = true;
  _reloadAfterCompletion = reload;
  if (!IsAdAvailable()) {
    engine::Debug::LogWarning(policy.lines.notReady);
    return;
  }
  Attach(std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
         std::move(onViewFail));
  engine::Debug::Log(policy.lines.unitShows);
  SetOnScreen(true);
  RewardHandler onReward;
  if (policy.grantsReward) {
    onReward = [owner = _owner, index = _index,
                onRewardGranted = std::move(onRewardGranted)](const sdk::ads::Reward& reward) {
      if (FullScreenAdUnit* unit = Resolve(owner, index))
        unit->RewardEarned(reward, onRewardGranted);
    };
  }
  ShowAd(*_ad, std::move(onReward));
}

template <class AdT>
void FullScreenAdUnit<AdT>::Attach(Callback onAdOpen, Callback onAdClose, Callback onViewSuccess,
                                   Callback onViewFail) {
  Controller& owner = *_owner;
  const engine::Ref<Controller> ref = _owner;
  const int32_t index = _index;
  _ad->onOpened.AddListener(owner, [ref, index, onAdOpen = std::move(onAdOpen)] {
    if (FullScreenAdUnit* unit = Resolve(ref, index)) unit->Opened(onAdOpen);
  });
  _ad->onClosed.AddListener(owner, [ref, index, onAdClose = std::move(onAdClose)] {
    if (FullScreenAdUnit* unit = Resolve(ref, index)) unit->Closed(onAdClose);
  });
  _ad->onFailedToShow.AddListener(
      owner, [ref, index, onViewFail = std::move(onViewFail)](const sdk::ads::AdError& error) {
        if (FullScreenAdUnit* unit = Resolve(ref, index)) unit->FailedToShow(error, onViewFail);
      });
  _ad->onImpression.AddListener(owner, [ref, index, onViewSuccess = std::move(onViewSuccess)] {
    if (FullScreenAdUnit* unit = Resolve(ref, index)) unit->Impression(onViewSuccess);
  });
  const auto paid = owner.policy().paid;
  if (!paid) return;
  // The ad that raised the event, not whatever the unit holds by then: a reload may have
  // replaced it. Held weakly, since the ad holds this listener.
  _ad->onPaid.AddListener(owner, [paid, weak = std::weak_ptr<AdT>(_ad),
                                  id = _adUnitID](const sdk::ads::AdValue& value) {
    if (std::shared_ptr<AdT> ad = weak.lock()) paid(value, ad, id);
  });
}

template <class AdT>
void FullScreenAdUnit<AdT>::SetOnScreen(bool onScreen) const {
  if (AdManager* manager = AdManager::Main.get())
    manager->*(_owner->policy().onScreenFlag) = onScreen;
}

template <class AdT>
void FullScreenAdUnit<AdT>::Opened(const Callback& onAdOpen) {
  engine::Debug::Log(_owner->policy().lines.opened);
  Broadcast(onAdOpen, &AdManager::AdEvents::OnAdOpen);
  SetOnScreen(true);
}

template <class AdT>
void FullScreenAdUnit<AdT>::Closed(const Callback& onAdClose) {
  engine::Debug::Log(_owner->policy().lines.closed);
  Broadcast(onAdClose, &AdManager::AdEvents::OnAdClose);
  SetOnScreen(false);
  CheckAndPerformReload();
}

template <class AdT>
void FullScreenAdUnit<AdT>::FailedToShow(const sdk::ads::AdError& error,
                                         const Callback& onViewFail) {
  engine::Debug::LogWarning(std::string(_owner->policy().lines.failedToShow) + error.ToString());
  Broadcast(onViewFail, &AdManager::AdEvents::OnAdViewFail);
  SetOnScreen(false);
  CheckAndPerformReload();
}

template <class AdT>
void FullScreenAdUnit<AdT>::Impression(const Callback& onViewSuccess) {
  engine::Debug::Log(_owner->policy().lines.impression);
  Broadcast(onViewSuccess, &AdManager::AdEvents::OnAdViewSuccess);
}

template <class AdT>
void FullScreenAdUnit<AdT>::RewardEarned(const sdk::ads::Reward& reward,
                                         const Callback& onRewardGranted) {
  engine::Debug::Log("Reward " + reward.type + " Granted : " + AmountText(reward.amount));
  Broadcast(onRewardGranted, &AdManager::AdEvents::OnRewardGranted);
}

template class FullScreenAdUnit<sdk::ads::InterstitialAd>;
template class FullScreenAdUnit<sdk::ads::RewardedAd>;
template class FullScreenAdUnit<sdk::ads::RewardedInterstitialAd>;

}  // namespace CorvaneAssets::AdMob
