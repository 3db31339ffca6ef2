/*
 * Loads, shows, hides, moves and destroys banner views held in an indexed list of units. A unit
 * owns one view, and the request that created the view travels inside its listeners, so the
 * callbacks and retry choice belong to that load and not to the unit. The controller serves a
 * given index directly or walks the list in rotation, with a retry counter and routine apart from
 * the units' own. A new view starts hidden and stays so until ToggleBannerAd shows it. Units must
 * be reached through UnitAt, which binds the owner and index that delayed steps use to find them
 * again.
 */
#include "game/AdMob/BannerAd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "game/AdMob/AdRotation.h"
#include "game/revenue/GameAnalyticsManager.h"
#include "game/revenue/SolarEngineManager.h"

namespace CorvaneAssets::AdMob {
namespace {

using Unit = BannerAd::BannerAdUnit;

// Looks the unit up at the moment a callback runs. A pointer captured earlier could dangle after
// the vector reallocates; here a missing owner or an index past the end gives null and the step is
// dropped.
Unit* Resolve(const engine::Ref<BannerAd>& owner, int32_t index) {
  return owner ? owner->UnitAt(index) : nullptr;
}

// The count is capped at 6, so the wait never exceeds 64 seconds. Counters start from
// kRetryCounterStart and are incremented before the call.
float BackOffSeconds(int32_t failures) {
  return std::exp2(static_cast<float>(std::min(failures, 6)));
}

// Chains a caller's callback with one of the manager's banner events, picked by member pointer.
// The manager is fetched again when the chain runs, so a manager gone by then means no event.
AdManager::Callback ThenEvent(AdManager::Callback callback,
                              engine::Event<> AdManager::AdEvents::*event) {
  return AdManager::Chain(std::move(callback), [event] {
    if (AdManager* main = AdManager::Main.get()) (main->BannerAdEvents().*event).Invoke();
  });
}

void HandOverPaid(const sdk::ads::AdValue& adValue,
                  const std::shared_ptr<sdk::ads::BannerView>& view, const std::string& adUnitId) {
  Mirthwood::MMP::SolarEngineManager::trackAdmobAdBannerImpression(adValue, view);
  if (GameAnalyticsManager::instance)
    GameAnalyticsManager::instance->TrackAdmobBannerRevenue(adUnitId, view);
}

}  // namespace

// The unit.

BannerAd::BannerAdUnit::BannerAdUnit(std::string adUnitID, bool excludeFromAutoplay,
                                     sdk::ads::AdPosition adPosition, BannerType bannerType)
    : _adPosition(adPosition),
      _bannerType(bannerType),
      _adUnitID(std::move(adUnitID)),
      _excludeFromAutoplay(excludeFromAutoplay) {}

// Both parts are needed: _view exists from the start of a load, before anything has arrived, and
// _isBannerLoaded keeps its old value after ForgetView.
bool BannerAd::BannerAdUnit::IsAdAvailable() const {
  return _view && _isBannerLoaded;
}

void BannerAd::BannerAdUnit::Bind(BannerAd& owner, int32_t index) {
  if (_owner.get() != &owner) _owner = engine::Ref<BannerAd>(&owner);
  _index = index;
}

BannerAd::Callback BannerAd::BannerAdUnit::Later(void (BannerAdUnit::*step)()) const {
  return [owner = _owner, index = _index, step] {
    if (BannerAdUnit* unit = Resolve(owner, index)) (unit->*step)();
  };
}

// With no manager the callback is dropped together with the event.
void BannerAd::BannerAdUnit::Broadcast(Callback callback, EventSlot event) const {
  if (AdManager* manager = AdManager::Main.get())
    manager->BroadcastAdResult(ThenEvent(std::move(callback), event));
}

void BannerAd::BannerAdUnit::LoadBannerAd(bool reload, bool collapsible, Callback onAdRequested,
                                          Callback onLoadSuccess, Callback onLoadFail,
                                          Callback onViewSuccess) {
  Load({reload, collapsible, std::move(onAdRequested), std::move(onLoadSuccess),
        std::move(onLoadFail), std::move(onViewSuccess)});
}

void BannerAd::BannerAdUnit::Load(const Request& request) {
  AdManager* manager = AdManager::Main.get();
  // Tested before ForgetView, so a load that cannot start leaves the present banner in place.
  if (!_owner || !manager) {
    engine::Debug::LogWarning("Admob - no AdManager to load the Banner unit at index " +
                              std::to_string(_index) + " through");
    return;
  }
  ForgetView();
  const std::string id =
      engine::Application::isDevelopmentBuild() ? std::string(TEST_AD_ID) : _adUnitID;
  // Type and position come from the unit's editor data on each load, so a fresh view starts at
  // _adPosition even if the previous one had been moved.
  _view = sdk::ads::BannerView::Create(id, SizeOf(_bannerType), _adPosition);
  _isBannerLoaded = false;
  // Hidden before loading, so the banner does not appear by itself when it arrives;
  // ToggleBannerAd(true) brings it up. A retry also creates a hidden view.
  _view->Hide();
  // Listeners go on before LoadAd, so a result that comes back quickly is not missed.
  Attach(request);
  _view->LoadAd(manager->GenerateAdRequest(
      request.collapsible, ThenEvent(request.onAdRequested, &AdManager::AdEvents::OnAdRequested)));
}

// The loaded, failed and impression listeners each copy the whole request. Replacing the view
// therefore replaces the callbacks too, and a retry can repeat exactly the request that failed.
void BannerAd::BannerAdUnit::Attach(const Request& request) {
  BannerAd& owner = *_owner;
  const engine::Ref<BannerAd> ref = _owner;
  const int32_t index = _index;
  _view->onLoaded.AddListener(owner, [ref, index, request] {
    if (BannerAdUnit* unit = Resolve(ref, index)) unit->Loaded(request);
  });
  _view->onLoadFailed.AddListener(owner, [ref, index, request](const sdk::ads::AdError& error) {
    if (BannerAdUnit* unit = Resolve(ref, index)) unit->LoadFailed(request, error);
  });
  _view->onImpression.AddListener(owner, [ref, index, request] {
    if (BannerAdUnit* unit = Resolve(ref, index)) unit->Impression(request);
  });
  // The view that raised the event; held weakly, since the view holds this listener.
  _view->onPaid.AddListener(owner, [weak = std::weak_ptr<sdk::ads::BannerView>(_view),
                                    id = _adUnitID](const sdk::ads::AdValue& value) {
    if (std::shared_ptr<sdk::ads::BannerView> view = weak.lock()) HandOverPaid(value, view, id);
  });
}

void BannerAd::BannerAdUnit::Loaded(const Request& request) {
  engine::Debug::Log("Admob - Banner ad Loaded.");
  _isBannerLoaded = true;
  ResetReloadRequests();
  Broadcast(request.onLoadSuccess, &AdManager::AdEvents::OnAdLoadSuccess);
}

// What follows depends on the request. A collapsible one only reports the failure, a plain one
// without reload resets the counter, and a plain one with reload posts a retry ahead of the
// failure broadcast. The failed view is kept until the next load or a destroy.
void BannerAd::BannerAdUnit::LoadFailed(const Request& request, const sdk::ads::AdError& error) {
  engine::Debug::LogWarning("Admob - Banner ad Failed to Load. " + error.ToString());
  _isBannerLoaded = false;
  if (!request.collapsible) {
    if (!request.reload) {
      ResetReloadRequests();
    } else if (AdManager* manager = AdManager::Main.get()) {
      manager->BroadcastAdResult([owner = _owner, index = _index, request] {
        if (BannerAdUnit* unit = Resolve(owner, index)) unit->RetryStep(request);
      });
    }
  }
  Broadcast(request.onLoadFail, &AdManager::AdEvents::OnAdLoadFail);
}

void BannerAd::BannerAdUnit::Impression(const Request& request) {
  engine::Debug::Log("Banner ad recorded an impression.");
  Broadcast(request.onViewSuccess, &AdManager::AdEvents::OnAdViewSuccess);
}

// Repeats the request as a plain banner with the same callbacks. Its reload flag is copied along,
// so another failure leads back here with a longer wait.
void BannerAd::BannerAdUnit::RetryStep(const Request& request) {
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  Request again = request;
  again.collapsible = false;
  Callback reload = [owner = _owner, index = _index, again] {
    if (BannerAdUnit* unit = Resolve(owner, index)) unit->Load(again);
  };
  _adReloadRoutine = manager->ReloadAd(BackOffSeconds(++_adRequestsSent), std::move(reload),
                                       Later(&BannerAdUnit::ResetReloadRequests));
}

// The counter changes now, the routine stops in a posted step. Loaded relies on this to cancel a
// retry still waiting from an earlier failure.
void BannerAd::BannerAdUnit::ResetReloadRequests() {
  _adRequestsSent = kRetryCounterStart;
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  // Reads the routine when the step runs, so a retry armed meanwhile is stopped too.
  manager->BroadcastAdResult([owner = _owner, index = _index] {
    BannerAdUnit* unit = Resolve(owner, index);
    if (unit && AdManager::Main) AdManager::Main->StopReloading(unit->_adReloadRoutine);
  });
}

// The SDK view is destroyed before the reference is dropped. _isBannerLoaded needs no change here,
// as IsAdAvailable also tests the view.
void BannerAd::BannerAdUnit::ForgetView() {
  if (!_view) return;
  _view->Destroy();
  _view.reset();
}

// Visibility lives in the view alone and is not remembered by the unit, so a call made before any
// load has no effect and a later load starts hidden.
void BannerAd::BannerAdUnit::ToggleBannerAd(bool show) {
  if (!_view) return;
  if (show) {
    _view->Show();
  } else {
    _view->Hide();
  }
}

// Moves the present view only; _adPosition keeps the value that the next load will use.
void BannerAd::BannerAdUnit::SetBannerAdPosition(sdk::ads::AdPosition adPosition) {
  if (_view) _view->SetPosition(adPosition);
}

void BannerAd::BannerAdUnit::DestroyBannerAd(bool stopReloading) {
  if (!_view) return;
  ForgetView();
  if (stopReloading) ResetReloadRequests();
}

// The controller.

sdk::ads::AdSize BannerAd::SizeOf(BannerType bannerType) {
  // A value outside the three cases, such as one from editor data, leaves the switch and falls
  // back to the standard size with a warning, so the caller still gets a usable size.
  switch (bannerType) {
    case BannerType::Normal:
      return sdk::ads::AdSize::Banner();
    case BannerType::Adaptive:
      return sdk::ads::AdSize::FullWidthAnchoredAdaptive(sdk::ads::Orientation::Current);
    case BannerType::Rectangle:
      return sdk::ads::AdSize::MediumRectangle();
  }
  engine::Debug::LogWarning("Admob - Banner Ad: unknown banner type " +
                            std::to_string(static_cast<int>(bannerType)) +
                            ", using the standard banner");
  return sdk::ads::AdSize::Banner();
}

// Binding on each lookup gives the unit its current place in the list, which Later and the
// listeners then capture.
BannerAd::BannerAdUnit* BannerAd::UnitAt(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(_bannerAdUnits.size())) return nullptr;
  BannerAdUnit& unit = _bannerAdUnits[static_cast<std::size_t>(index)];
  unit.Bind(*this, index);
  return &unit;
}

BannerAd::BannerAdUnit* BannerAd::Checked(int32_t index) {
  BannerAdUnit* unit = UnitAt(index);
  if (!unit)
    engine::Debug::LogWarning("Admob - Banner Ad: no ad unit at index " + std::to_string(index));
  return unit;
}

void BannerAd::LogLoading(int32_t index, const BannerAdUnit& unit) const {
  engine::Debug::Log("Admob - Loading Banner Ad at Index : " + std::to_string(index) +
                     " with ID : " + unit.AdUnitID());
}

// The banner's own walk: the cursor moves only one past the unit chosen, so it may rest on an
// excluded unit, which the next walk then skips.
int32_t BannerAd::AdIDIndex() {
  // With three units, unit 1 excluded and the cursor at 0, the first call returns 0 and leaves the
  // cursor at 1. The second skips 1, returns 2 and wraps the cursor to 0.
  const int32_t count = static_cast<int32_t>(_bannerAdUnits.size());
  const int32_t index = AdRotation::NextUsable(_adIDIndex, count, [this](int32_t i) {
    return _bannerAdUnits[static_cast<std::size_t>(i)].ExcludeFromAutoplay();
  });
  if (index < 0) return -1;
  _adIDIndex = index + 1 < count ? index + 1 : 0;
  return index;
}

void BannerAd::LoadBannerAd(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                            Callback onLoadFail, Callback onViewSuccess) {
  if (adIndex >= 0) {
    BannerAdUnit* unit = Checked(adIndex);
    if (!unit) return;
    LogLoading(adIndex, *unit);
    // Reload is true, so the unit retries itself at this same index. No check for a loaded banner
    // comes first: the load replaces whatever view the unit holds.
    unit->LoadBannerAd(true, false, std::move(onAdRequested), std::move(onLoadSuccess),
                       std::move(onLoadFail), std::move(onViewSuccess));
    return;
  }
  if (_adIDIndex < 0 || _adIDIndex >= static_cast<int32_t>(_bannerAdUnits.size())) _adIDIndex = 0;
  // An empty list ends here with the warning from Checked. For any other list the cursor is now in
  // range and the walk can begin.
  BannerAdUnit* cursor = Checked(_adIDIndex);
  if (!cursor) return;
  LogLoading(_adIDIndex, *cursor);
  const int32_t index = AdIDIndex();
  if (index < 0) {
    engine::Debug::LogWarning("Admob - Banner Ad: every ad unit is excluded from the rotation");
    return;
  }
  // Built before the moves below, since it needs its own copies of callbacks that are empty or
  // unspecified once moved from.
  Callback retry = RetryStep(onAdRequested, onLoadSuccess, onLoadFail, onViewSuccess);
  // The unit is told not to retry. A failure runs the chained retry instead, which goes back to
  // the rotation and so tries the next usable unit, not the one that failed.
  UnitAt(index)->LoadBannerAd(false, false, std::move(onAdRequested),
                              AdManager::Chain(std::move(onLoadSuccess),
                                               [self = engine::Ref<BannerAd>(this)] {
                                                 if (self) self->ResetReloadRequests();
                                               }),
                              AdManager::Chain(std::move(onLoadFail), std::move(retry)),
                              std::move(onViewSuccess));
}

// Nothing happens until the returned callback runs after a failed load. It then raises the counter
// and arms a routine that calls LoadBannerAd with -1 and the caller's original callbacks, which
// are wrapped again there, so the chain does not grow from one attempt to the next.
BannerAd::Callback BannerAd::RetryStep(Callback onAdRequested, Callback onLoadSuccess,
                                       Callback onLoadFail, Callback onViewSuccess) {
  return [self = engine::Ref<BannerAd>(this), onAdRequested, onLoadSuccess, onLoadFail,
          onViewSuccess] {
    AdManager* manager = AdManager::Main.get();
    if (!self || !manager) return;
    Callback reload = [self, onAdRequested, onLoadSuccess, onLoadFail, onViewSuccess] {
      if (self) self->LoadBannerAd(-1, onAdRequested, onLoadSuccess, onLoadFail, onViewSuccess);
    };
    Callback reset = [self] {
      if (self) self->ResetReloadRequests();
    };
    self->_adReloadRoutine = manager->ReloadAd(BackOffSeconds(++self->_adRequestsSent),
                                               std::move(reload), std::move(reset));
  };
}

// Affects only the rotation's counter and routine; a unit loaded by index keeps its own retry.
void BannerAd::ResetReloadRequests() {
  _adRequestsSent = kRetryCounterStart;
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  manager->BroadcastAdResult([self = engine::Ref<BannerAd>(this)] {
    if (self && AdManager::Main) AdManager::Main->StopReloading(self->_adReloadRoutine);
  });
}

// Takes an explicit index only: a negative one gets a warning, not the rotation. Reload is false,
// and LoadFailed posts no retry for collapsible requests.
void BannerAd::CollapsibleBannerAd(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                                   Callback onLoadFail, Callback onViewSuccess) {
  BannerAdUnit* unit = Checked(adIndex);
  if (!unit) return;
  LogLoading(adIndex, *unit);
  unit->LoadBannerAd(false, true, std::move(onAdRequested), std::move(onLoadSuccess),
                     std::move(onLoadFail), std::move(onViewSuccess));
}

void BannerAd::LoadBannerAdAuto() {
  LoadBannerAd(-1);
}

void BannerAd::LoadBannerAdAtIndex(int32_t adIndex) {
  LoadBannerAd(adIndex);
}

void BannerAd::LoadCollapsibleBannerAd(int32_t adIndex) {
  CollapsibleBannerAd(adIndex);
}

// A negative index applies to all units; those without a view ignore it.
void BannerAd::ToggleBannerAd(int32_t adIndex, bool show) {
  if (adIndex >= 0) {
    if (BannerAdUnit* unit = Checked(adIndex)) unit->ToggleBannerAd(show);
    return;
  }
  for (int32_t index = 0; index < static_cast<int32_t>(_bannerAdUnits.size()); ++index)
    UnitAt(index)->ToggleBannerAd(show);
}

void BannerAd::SetBannerAdPosition(int32_t adIndex, sdk::ads::AdPosition adPosition) {
  if (BannerAdUnit* unit = Checked(adIndex)) unit->SetBannerAdPosition(adPosition);
}

// Here a negative index does not stand for the last or the whole list: it logs a warning and gives
// false.
bool BannerAd::IsAdAvailable(int32_t adIndex) {
  const BannerAdUnit* unit = Checked(adIndex);
  return unit && unit->IsAdAvailable();
}

// The rotation's retry is stopped before any view goes, for a single index as well as for the
// whole list. With stopReloading false, armed retries may create views again.
void BannerAd::DestroyBannerAd(int32_t adIndex, bool stopReloading) {
  if (stopReloading) ResetReloadRequests();
  if (adIndex >= 0) {
    if (BannerAdUnit* unit = Checked(adIndex)) unit->DestroyBannerAd(stopReloading);
    return;
  }
  for (int32_t index = 0; index < static_cast<int32_t>(_bannerAdUnits.size()); ++index)
    UnitAt(index)->DestroyBannerAd(stopReloading);
}

}  // namespace CorvaneAssets::AdMob
