/*
 * Loads, refreshes, retries and shows app-open ads held in an indexed list of units, and reports
 * their events to the caller's callbacks and to the ad manager's events. Two layers share the
 * work: a unit owns one ad with its load callbacks, counter and reload routine, while the
 * controller picks units by index or by rotation and keeps a second counter and routine for the
 * rotation. SDK results and delayed steps find their unit again through owner and index, so a unit
 * must be reached through UnitAt, which binds both, before it loads. Load results and retries pass
 * through AdManager::BroadcastAdResult, where the order of posting matters; a show's own callbacks
 * run directly.
 */
#include "game/AdMob/AppOpenedAd.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "game/AdMob/AdRotation.h"
#include "game/Monetization/AdsManager.h"
#include "game/revenue/GameAnalyticsManager.h"
#include "game/revenue/SolarEngineManager.h"

namespace CorvaneAssets::AdMob {
namespace {

using Unit = AppOpenedAd::AppOpenAdUnit;

// Callbacks hold an owner and an index instead of a unit pointer, because units live by value in a
// vector and a pointer would dangle once the vector reallocates. A null result means the owner is
// gone or the list has become shorter, and callers then drop the step.
Unit* Resolve(const engine::Ref<AppOpenedAd>& owner, int32_t index) {
  return owner ? owner->UnitAt(index) : nullptr;
}

// Prints the ID from the editor data, even in a development build, where the load itself uses
// TEST_AD_ID.
void LogIndexed(const char* line, int32_t index, const Unit& unit) {
  engine::Debug::Log(std::string(line) + std::to_string(index) + " with ID : " + unit.AdUnitID());
}

// Two to the power of the count, capped at 6. Callers increment first and the counter starts at 2,
// so successive failures wait 8, 16, 32 and then 64 seconds for as long as they go on.
float BackOffSeconds(int32_t failures) {
  return std::exp2(static_cast<float>(std::min(failures, 6)));
}

// Adds the seconds to the tm_sec field and lets timegm carry them over into minutes, hours and
// days. For example 22:30:00 plus 14400 seconds comes out as 02:30:00 on the next day; the
// milliseconds are copied through unchanged.
engine::LocalDateTime PlusSeconds(const engine::LocalDateTime& at, int seconds) {
  std::tm tm{};
  tm.tm_year = at.year - 1900;
  tm.tm_mon = at.month - 1;
  tm.tm_mday = at.day;
  tm.tm_hour = at.hour;
  tm.tm_min = at.minute;
  tm.tm_sec = at.second + seconds;
  // timegm normalises the fields without consulting the machine's time zone.
  const std::time_t t = timegm(&tm);
  std::tm out{};
  gmtime_r(&t, &out);
  return {out.tm_year + 1900, out.tm_mon + 1, out.tm_mday,   out.tm_hour,
          out.tm_min,         out.tm_sec,     at.millisecond};
}

// Reports the revenue of one paid event to both trackers. The analytics manager is skipped when it
// has no instance, and it gets the unit ID and the ad but not the AdValue.
void HandOverPaid(const sdk::ads::AdValue& adValue, const std::shared_ptr<sdk::ads::AppOpenAd>& ad,
                  const std::string& adUnitId) {
  Mirthwood::MMP::SolarEngineManager::trackAdmobAdAppOpenImpression(adValue, ad);
  if (GameAnalyticsManager::instance)
    GameAnalyticsManager::instance->TrackAdmobAppOpenRevenue(adUnitId, ad);
}

void Run(const AppOpenedAd::Callback& callback) {
  if (callback) callback();
}

}  // namespace

// The unit.

AppOpenedAd::AppOpenAdUnit::AppOpenAdUnit(std::string adUnitID, bool excludeFromAutoplay,
                                          sdk::ads::Orientation screenOrientation)
    : _screenOrientation(screenOrientation),
      _adUnitID(std::move(adUnitID)),
      _excludeFromAutoplay(excludeFromAutoplay) {}

// Having an ad is not enough: the SDK must also still agree to show it, so the answer can change
// from true to false without any call on this unit.
bool AppOpenedAd::AppOpenAdUnit::IsAdAvailable() const {
  return _ad && _ad->CanShow();
}

// Runs on each lookup through UnitAt, so the index stays right even after the list has been
// edited. The reference is rebuilt only when the owner differs.
void AppOpenedAd::AppOpenAdUnit::Bind(AppOpenedAd& owner, int32_t index) {
  if (_owner.get() != &owner) _owner = engine::Ref<AppOpenedAd>(&owner);
  _index = index;
}

// Wraps a member step so that it can run later: the unit is looked up when the callback runs, and
// nothing happens if it can no longer be found.
AppOpenedAd::Callback AppOpenedAd::AppOpenAdUnit::Later(void (AppOpenAdUnit::*step)()) const {
  return [owner = _owner, index = _index, step] {
    if (AppOpenAdUnit* unit = Resolve(owner, index)) (unit->*step)();
  };
}

// Posts the stored callback chained with the matching manager event. The event is chosen by member
// pointer, and the manager is fetched again when the step runs, since it may have gone by then.
// With no manager at the time of the call, neither the callback nor the event is posted.
void AppOpenedAd::AppOpenAdUnit::Broadcast(Callback callback, EventSlot event) const {
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  manager->BroadcastAdResult(AdManager::Chain(std::move(callback), [event] {
    if (AdManager* main = AdManager::Main.get()) (main->AppOpenAdEvents().*event).Invoke();
  }));
}

void AppOpenedAd::AppOpenAdUnit::LoadAppOpenAd(bool reloadOnLoadFail, bool reloadAfterCompletion,
                                               Callback onAdRequested, Callback onLoadSuccess,
                                               Callback onLoadFail, Callback onAdOpen,
                                               Callback onAdClose, Callback onViewSuccess,
                                               Callback onViewFail) {
  // Checked before anything is changed, so a refused load leaves the present ad and callbacks as
  // they were. The owner is empty until UnitAt has bound the unit.
  AdManager* manager = AdManager::Main.get();
  if (!_owner || !manager) {
    engine::Debug::LogWarning("Admob - no AdManager to load the App Open unit at index " +
                              std::to_string(_index) + " through");
    return;
  }
  // The old ad goes before the new one is requested, so the unit has nothing to show until the
  // load succeeds.
  ForgetAd();
  // The flags and callbacks are kept because Reload repeats the load with the same set, and
  // because the show events broadcast them later.
  _reloadOnLoadFail = reloadOnLoadFail;
  _reloadAfterCompletion = reloadAfterCompletion;
  _onAdRequested = std::move(onAdRequested);
  _onLoadSuccess = std::move(onLoadSuccess);
  _onLoadFail = std::move(onLoadFail);
  _onAdOpen = std::move(onAdOpen);
  _onAdClose = std::move(onAdClose);
  _onViewSuccess = std::move(onViewSuccess);
  _onViewFail = std::move(onViewFail);
  const std::string id =
      engine::Application::isDevelopmentBuild() ? std::string(TEST_AD_ID) : _adUnitID;
  const sdk::ads::AdRequest request =
      manager->GenerateAdRequest(false, AdManager::Chain(_onAdRequested, [] {
                                   if (AdManager* main = AdManager::Main.get())
                                     main->AppOpenAdEvents().OnAdRequested.Invoke();
                                 }));
  // The result may arrive after the unit has gone, so the lambda resolves it again. It carries its
  // own copy of reloadOnLoadFail: a failure follows the choice made for its own request, even if a
  // later load has changed the member.
  sdk::ads::AppOpenAd::Load(
      id, request,
      [owner = _owner, index = _index, reloadOnLoadFail](std::shared_ptr<sdk::ads::AppOpenAd> ad,
                                                         std::optional<sdk::ads::AdError> error) {
        AppOpenAdUnit* unit = Resolve(owner, index);
        if (!unit) return;
        // Success needs an ad and no error; an ad that comes with an error counts as a failure.
        // Both may be absent, which is why LoadFailed accepts an empty error.
        if (ad && !error) {
          unit->Loaded(std::move(ad));
        } else {
          unit->LoadFailed(reloadOnLoadFail, error);
        }
      });
}

void AppOpenedAd::AppOpenAdUnit::Loaded(std::shared_ptr<sdk::ads::AppOpenAd> ad) {
  engine::Debug::Log("Admob - App Open Ad Loaded : " +
                     (ad->responseInfo() ? ad->responseInfo()->ToString() : std::string()));
  _ad = std::move(ad);
  ResetReloadRequests();
  _adExpireTime = PlusSeconds(engine::Clock::Now(), static_cast<int>(kRefreshSeconds));
  Broadcast(_onLoadSuccess, &AdManager::AdEvents::OnAdLoadSuccess);
  // Posted after the reset's stop step, so that step cannot end the refresh.
  if (AdManager* manager = AdManager::Main.get())
    manager->BroadcastAdResult(Later(&AppOpenAdUnit::Refresh));
}

// Uses the same routine handle as RetryStep, so one stop ends whichever of the two is pending.
// After 14400 seconds the unit loads again with its stored callbacks.
void AppOpenedAd::AppOpenAdUnit::Refresh() {
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  _adReloadRoutine = manager->ReloadAd(kRefreshSeconds, Later(&AppOpenAdUnit::Reload),
                                       Later(&AppOpenAdUnit::ResetReloadRequests));
}

void AppOpenedAd::AppOpenAdUnit::LoadFailed(bool reloadOnLoadFail,
                                            const std::optional<sdk::ads::AdError>& error) {
  engine::Debug::LogWarning("Admob - Error Loading App Open Ad : " +
                            (error ? error->ToString() : std::string()));
  // The retry is posted ahead of the failure broadcast below. Without a retry the counter returns
  // to its start, so a later load begins with the short wait again. Rotation loads take that
  // second path, as the controller runs their retries.
  if (reloadOnLoadFail) {
    if (AdManager* manager = AdManager::Main.get())
      manager->BroadcastAdResult(Later(&AppOpenAdUnit::RetryStep));
  } else {
    ResetReloadRequests();
  }
  Broadcast(_onLoadFail, &AdManager::AdEvents::OnAdLoadFail);
}

// The counter rises before it is used, so the first failure after a reset gives 3 and a wait of 8
// seconds.
void AppOpenedAd::AppOpenAdUnit::RetryStep() {
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  _adReloadRoutine =
      manager->ReloadAd(BackOffSeconds(++_adRequestsSent), Later(&AppOpenAdUnit::Reload),
                        Later(&AppOpenAdUnit::ResetReloadRequests));
}

// The counter is reset at once, but the routine is stopped in a posted step. Anything that arms a
// new routine and must survive this reset has to be posted after it, as Loaded does with Refresh.
void AppOpenedAd::AppOpenAdUnit::ResetReloadRequests() {
  _adRequestsSent = kRetryCounterStart;
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  // Reads the routine when the step runs, so a retry armed meanwhile is stopped too.
  manager->BroadcastAdResult([owner = _owner, index = _index] {
    AppOpenAdUnit* unit = Resolve(owner, index);
    if (unit && AdManager::Main) AdManager::Main->StopReloading(unit->_adReloadRoutine);
  });
}

// The parameters are taken by value, so the callbacks are copied before LoadAppOpenAd overwrites
// the members they came from.
void AppOpenedAd::AppOpenAdUnit::Reload() {
  LoadAppOpenAd(_reloadOnLoadFail, _reloadAfterCompletion, _onAdRequested, _onLoadSuccess,
                _onLoadFail, _onAdOpen, _onAdClose, _onViewSuccess, _onViewFail);
}

// Called when a show has ended, by closing or by failing. The reload is posted, not run here,
// because it begins by destroying the ad whose event is still being handled. Rotation loads leave
// the flag false and chain their own follow-up instead.
void AppOpenedAd::AppOpenAdUnit::CheckAndPerformReload() {
  if (!_reloadAfterCompletion) return;
  if (AdManager* manager = AdManager::Main.get())
    manager->BroadcastAdResult(Later(&AppOpenAdUnit::Reload));
}

// Destroy is called on the SDK object before the unit drops its reference; with no ad held this
// does nothing, so it can be called repeatedly.
void AppOpenedAd::AppOpenAdUnit::ForgetAd() {
  if (!_ad) return;
  _ad->Destroy();
  _ad.reset();
}

// With stopReloading false, a pending refresh or retry stays armed and may fill the unit again
// later.
void AppOpenedAd::AppOpenAdUnit::DestroyAppOpenAd(bool stopReloading) {
  ForgetAd();
  if (stopReloading) ResetReloadRequests();
}

// An ad that is not ready runs onAdNotAvailable alone; the other callbacks are dropped. Listeners
// are attached before Show so that the open and failure events reach them, and onShow runs just
// before the ad is handed to the screen.
void AppOpenedAd::AppOpenAdUnit::ShowAppOpenAd(Callback onShow, Callback onAdNotAvailable,
                                               Callback onViewFail, Callback onAdOpen,
                                               Callback onAdClose) {
  if (!IsAdAvailable()) {
    engine::Debug::LogWarning("Admob - App Open Ad Not Ready");
    Run(onAdNotAvailable);
    return;
  }
  Attach(std::move(onViewFail), std::move(onAdOpen), std::move(onAdClose));
  engine::Debug::Log("Admob - Showing App Open Ad");
  Run(onShow);
  _ad->Show();
}

// Needs a held ad and a bound owner. ShowAppOpenAd has just checked the first, and the second
// follows, because a load refuses to start without an owner. The callbacks given to the show live
// in these listeners, apart from the load's set in the unit.
void AppOpenedAd::AppOpenAdUnit::Attach(Callback onViewFail, Callback onAdOpen,
                                        Callback onAdClose) {
  AppOpenedAd& owner = *_owner;
  const engine::Ref<AppOpenedAd> ref = _owner;
  const int32_t index = _index;
  _ad->onFailedToShow.AddListener(
      owner, [ref, index, onViewFail = std::move(onViewFail)](const sdk::ads::AdError& error) {
        if (AppOpenAdUnit* unit = Resolve(ref, index)) unit->FailedToShow(error, onViewFail);
      });
  _ad->onOpened.AddListener(owner, [ref, index, onAdOpen = std::move(onAdOpen)] {
    if (AppOpenAdUnit* unit = Resolve(ref, index)) unit->Opened(onAdOpen);
  });
  _ad->onClosed.AddListener(owner, [ref, index, onAdClose = std::move(onAdClose)] {
    if (AppOpenAdUnit* unit = Resolve(ref, index)) unit->Closed(onAdClose);
  });
  _ad->onImpression.AddListener(owner, [ref, index] {
    if (AppOpenAdUnit* unit = Resolve(ref, index)) unit->Impression();
  });
  // The ad that raised the event, not whatever the unit holds by then: a refresh or a reload
  // may have replaced it. Held weakly, since the ad holds this listener.
  _ad->onPaid.AddListener(owner, [weak = std::weak_ptr<sdk::ads::AppOpenAd>(_ad),
                                  id = _adUnitID](const sdk::ads::AdValue& value) {
    if (std::shared_ptr<sdk::ads::AppOpenAd> ad = weak.lock()) HandOverPaid(value, ad, id);
  });
}

// Two failure callbacks take part: the one stored by the load is broadcast through the manager,
// and the one given to the show runs immediately. The reload is posted last, behind the broadcast.
void AppOpenedAd::AppOpenAdUnit::FailedToShow(const sdk::ads::AdError& error,
                                              const Callback& onViewFail) {
  engine::Debug::LogWarning("Admob - App open ad failed to open full screen content with error : " +
                            error.ToString());
  Broadcast(_onViewFail, &AdManager::AdEvents::OnAdViewFail);
  Run(onViewFail);
  CheckAndPerformReload();
}

void AppOpenedAd::AppOpenAdUnit::Opened(const Callback& onAdOpen) {
  engine::Debug::Log("Admob - App open ad opened.");
  Broadcast(_onAdOpen, &AdManager::AdEvents::OnAdOpen);
  Run(onAdOpen);
}

void AppOpenedAd::AppOpenAdUnit::Closed(const Callback& onAdClose) {
  engine::Debug::Log("Admob - App open ad closed.");
  Broadcast(_onAdClose, &AdManager::AdEvents::OnAdClose);
  Run(onAdClose);
  CheckAndPerformReload();
}

// A recorded impression is what counts as a successful view; opening the ad does not.
void AppOpenedAd::AppOpenAdUnit::Impression() {
  engine::Debug::Log("Admob - App open ad recorded an impression.");
  Broadcast(_onViewSuccess, &AdManager::AdEvents::OnAdViewSuccess);
}

// The controller.

AppOpenedAd::AppOpenAdUnit* AppOpenedAd::UnitAt(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(_appOpenAdUnits.size())) return nullptr;
  AppOpenAdUnit& unit = _appOpenAdUnits[static_cast<std::size_t>(index)];
  unit.Bind(*this, index);
  return &unit;
}

AppOpenedAd::AppOpenAdUnit* AppOpenedAd::Checked(int32_t index) {
  AppOpenAdUnit* unit = UnitAt(index);
  if (!unit)
    engine::Debug::LogWarning("Admob - App Open Ad: no ad unit at index " + std::to_string(index));
  return unit;
}

AppOpenedAd::Callback AppOpenedAd::Later(void (AppOpenedAd::*step)()) {
  return [self = engine::Ref<AppOpenedAd>(this), step] {
    if (self) (self.get()->*step)();
  };
}

// An excluded unit loaded by its index leaves _lastAdIndex alone. With unit 2 excluded and the
// last index at 1, loading unit 2 keeps later calls with a negative index on unit 1.
void AppOpenedAd::NoteLastIndex(int32_t index, const AppOpenAdUnit& unit) {
  if (!unit.ExcludeFromAutoplay()) _lastAdIndex = index;
}

int32_t AppOpenedAd::NextUsable(int32_t from) {
  return AdRotation::NextUsable(
      from, static_cast<int32_t>(_appOpenAdUnits.size()), [this](int32_t index) {
        return _appOpenAdUnits[static_cast<std::size_t>(index)].ExcludeFromAutoplay();
      });
}

// Returns the unit to load now and moves the cursor to the next usable one. With three units, unit
// 1 excluded and the cursor at 0, it returns 0 and leaves the cursor at 2; the call after that
// returns 2 and searches on from 0. If no unit is usable it returns -1 and changes nothing.
int32_t AppOpenedAd::AdIDIndex() {
  const int32_t index = NextUsable(_adIDIndex);
  if (index < 0) return -1;
  _lastAdIndex = index;
  _adIDIndex = NextUsable((index + 1) % static_cast<int32_t>(_appOpenAdUnits.size()));
  return index;
}

void AppOpenedAd::LoadAppOpenAd(int32_t adIndex, bool reload, Callback onAdRequested,
                                Callback onLoadSuccess, Callback onLoadFail, Callback onAdOpen,
                                Callback onAdClose, Callback onViewSuccess, Callback onViewFail) {
  if (adIndex < 0) {
    LoadNextInRotation({std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail),
                        std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
                        std::move(onViewFail)});
    return;
  }
  AppOpenAdUnit* unit = Checked(adIndex);
  if (!unit) return;
  LogIndexed("Admob - Loading App Open Ad at Index : ", adIndex, *unit);
  NoteLastIndex(adIndex, *unit);
  // A ready ad is kept: the call ends here and none of the new callbacks is stored or run. The
  // last index was noted above, so a show with a negative index can still find this unit.
  if (unit->IsAdAvailable()) {
    LogIndexed("Admob - AppOpen Ad already loaded at Index : ", adIndex, *unit);
    return;
  }
  unit->LoadAppOpenAd(true, reload, std::move(onAdRequested), std::move(onLoadSuccess),
                      std::move(onLoadFail), std::move(onAdOpen), std::move(onAdClose),
                      std::move(onViewSuccess), std::move(onViewFail));
}

void AppOpenedAd::LoadNextInRotation(const LoadCallbacks& callbacks) {
  // Brings the cursor back into range if the list has become shorter. An empty list then fails the
  // Checked call below, so AdIDIndex never takes a remainder by zero.
  if (_adIDIndex < 0 || _adIDIndex >= static_cast<int32_t>(_appOpenAdUnits.size())) _adIDIndex = 0;
  AppOpenAdUnit* cursor = Checked(_adIDIndex);
  if (!cursor) return;
  LogIndexed("Admob - Loading App Open Ad at Index : ", _adIDIndex, *cursor);
  // A ready ad under the cursor stops the rotation there. The cursor does not advance, and the
  // unit becomes the one a negative index will show.
  if (cursor->IsAdAvailable()) {
    LogIndexed("Admob - AppOpen Ad already loaded at Index : ", _adIDIndex, *cursor);
    NoteLastIndex(_adIDIndex, *cursor);
    return;
  }
  const int32_t index = AdIDIndex();
  if (index < 0) {
    engine::Debug::LogWarning("Admob - App Open Ad: every ad unit is excluded from the rotation");
    return;
  }
  // Whatever the caller asked, an automatically loaded ad is followed by the next automatic
  // load once it has closed or failed to show.
  const Callback reload = Reload(callbacks);
  // Both flags are false because the unit must not retry or reload by itself: the chained
  // callbacks return to the controller, which moves on to the next unit in the rotation.
  UnitAt(index)->LoadAppOpenAd(
      false, false, callbacks.onAdRequested,
      AdManager::Chain(callbacks.onLoadSuccess, Later(&AppOpenedAd::ResetReloadRequests)),
      AdManager::Chain(callbacks.onLoadFail, RetryStep(callbacks)), callbacks.onAdOpen,
      AdManager::Chain(callbacks.onAdClose, reload), callbacks.onViewSuccess,
      AdManager::Chain(callbacks.onViewFail, reload));
}

// Holds the caller's original callbacks, not the chained ones, because LoadNextInRotation wraps
// them afresh each time. Passing on the wrapped set would add another retry with every round.
AppOpenedAd::Callback AppOpenedAd::Reload(const LoadCallbacks& callbacks) {
  return [self = engine::Ref<AppOpenedAd>(this), callbacks] {
    if (!self) return;
    self->LoadAppOpenAd(-1, true, callbacks.onAdRequested, callbacks.onLoadSuccess,
                        callbacks.onLoadFail, callbacks.onAdOpen, callbacks.onAdClose,
                        callbacks.onViewSuccess, callbacks.onViewFail);
  };
}

// Building the callback changes nothing. The counter rises and the routine is armed only when a
// rotation load has failed and the callback runs.
AppOpenedAd::Callback AppOpenedAd::RetryStep(const LoadCallbacks& callbacks) {
  return [self = engine::Ref<AppOpenedAd>(this), reload = Reload(callbacks)] {
    AdManager* manager = AdManager::Main.get();
    if (!self || !manager) return;
    self->_adReloadRoutine = manager->ReloadAd(BackOffSeconds(++self->_adRequestsSent), reload,
                                               self->Later(&AppOpenedAd::ResetReloadRequests));
  };
}

// Covers the rotation's counter and routine only; the units keep their own pair, which this leaves
// running.
void AppOpenedAd::ResetReloadRequests() {
  _adRequestsSent = kRetryCounterStart;
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  manager->BroadcastAdResult([self = engine::Ref<AppOpenedAd>(this)] {
    if (self && AdManager::Main) AdManager::Main->StopReloading(self->_adReloadRoutine);
  });
}

void AppOpenedAd::LoadAppOpenAdAuto() {
  LoadAppOpenAd(-1, true);
}

void AppOpenedAd::LoadAppOpenAdAtIndex(int32_t adIndex) {
  LoadAppOpenAd(adIndex, true);
}

void AppOpenedAd::ShowAppOpenAd(int32_t adIndex, Callback onShow, Callback onAdNotAvailable,
                                Callback onViewFail, Callback onAdOpen, Callback onAdClose) {
  // A negative index means the unit noted last. If unit 0 is ready it replaces even an explicit
  // index: asking for 3 shows 0. Otherwise unit 3 is tried, and its own check decides whether
  // onAdNotAvailable runs.
  int32_t index = adIndex < 0 ? _lastAdIndex : adIndex;
  // Unit 0 goes first whenever it is ready.
  if (const AppOpenAdUnit* first = UnitAt(0); first && first->IsAdAvailable()) index = 0;
  AppOpenAdUnit* unit = Checked(index);
  if (!unit) return;
  LogIndexed("Admob - Showing App Open ad at index : ", index, *unit);
  unit->ShowAppOpenAd(std::move(onShow), std::move(onAdNotAvailable), std::move(onViewFail),
                      std::move(onAdOpen), std::move(onAdClose));
}

// Asks about that one unit, without the preference for unit 0 that ShowAppOpenAd applies.
bool AppOpenedAd::IsAdAvailable(int32_t adIndex) {
  const AppOpenAdUnit* unit = Checked(adIndex < 0 ? _lastAdIndex : adIndex);
  return unit && unit->IsAdAvailable();
}

// The rotation's retry is stopped first, even when a single index is given, so it cannot load a
// unit again after this call. A negative index destroys the ads of the whole list.
void AppOpenedAd::DestroyAppOpenAd(int32_t adIndex, bool stopReloading) {
  if (stopReloading) ResetReloadRequests();
  if (adIndex >= 0) {
    if (AppOpenAdUnit* unit = Checked(adIndex)) unit->DestroyAppOpenAd(stopReloading);
    return;
  }
  for (int32_t index = 0; index < static_cast<int32_t>(_appOpenAdUnits.size()); ++index)
    UnitAt(index)->DestroyAppOpenAd(stopReloading);
}

void AppOpenedAd::OnApplicationPause(bool pause) {
  using Mirthwood::Monetization::AdsManager;
  // Going to the background does nothing. A return does nothing either while
  // app_state_change_check is set.
  if (pause || AdsManager::app_state_change_check) return;
  if (!AdsManager::Instance) {
    engine::Debug::LogWarning("Admob - App Open Ad: no ads facade to show the resume ad");
    return;
  }
  AdsManager::Instance->Show_AppOpen();
}

}  // namespace CorvaneAssets::AdMob
