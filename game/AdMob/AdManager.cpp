/*
 * Passes the game's ad calls to one component per ad format, looked up in Awake; calls for a
 * format with no component do nothing. Calls that go through Deferred wait in _adLoadRequests
 * until ads can be served, while a full-screen show made too early is not kept. StartRoutine waits
 * for the connection, consent and initialisation, then replays the queue one call at a time.
 * Callbacks that may run late hold a Ref or a shared flag instead of a bare pointer to the
 * manager.
 */
#include "game/AdMob/AdManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Debug.h"
#include "game/AdMob/AdMobInitialization.h"
#include "game/AdMob/AppOpenedAd.h"
#include "game/AdMob/BannerAd.h"
#include "game/AdMob/InterstitialRewardedAd.h"
#include "game/AdMob/InterstitiallAd.h"
#include "game/AdMob/RewardeddAd.h"
#include "game/AdMob/Scripts/NativeAd.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "sdk/ads/MobileAds.h"

namespace CorvaneAssets::AdMob {
namespace {

using Networking::ConnectionDetector;

// No detector counts as offline: CanShowAd() then stays false and StartRoutine stays at its first
// wait.
bool Connected() {
  return ConnectionDetector::Main && ConnectionDetector::Main->Available();
}

template <class T>
engine::Ref<T> FindBelow(const engine::GameObject& object) {
  return engine::Ref<T>(object.GetComponentInChildren<T>(true));
}

}  // namespace

// The flag is a shared atomic, so the initialisation callback can set it from another thread or
// after the manager is gone.
AdManager::AdManager()
    : _waitForInitialization(std::function<bool()>{}),
      _initialized(std::make_shared<std::atomic<bool>>(false)) {
  // Replaces the empty wait of the initialiser list, now that _initialized exists for the lambda
  // to copy.
  _waitForInitialization = engine::WaitUntil([flag = _initialized] { return flag->load(); });
}

AdManager::~AdManager() = default;

// Runs both callbacks in order. An empty one is left out, so the result is empty only when both
// are, and callers can still test it.
AdManager::Callback AdManager::Chain(Callback first, Callback second) {
  if (!first) return second;
  if (!second) return first;
  return [first = std::move(first), second = std::move(second)] {
    first();
    second();
  };
}

bool AdManager::Initialized() const {
  return _initialized->load();
}

// Nothing here sets the initialised flag back, but the connection can drop, so the answer may
// return to false.
bool AdManager::CanShowAd() const {
  return Connected() && Initialized();
}

// Looks only at the flags of the other full-screen formats; it asks nothing about the connection
// or a loaded ad.
bool AdManager::CanShowAppOpenAd() const {
  return !RewardedAdActive && !InterstitialAdActive && !RewardedInterstitialAdActive;
}

// Also 0 when there is no rewarded component, so 0 alone does not prove that an ad was used.
int32_t AdManager::LastRewardedAdIndex() const {
  return _rewardeddAd ? _rewardeddAd->lastAdIndex() : 0;
}

// The search below the object covers calls made before Awake has filled _appOpenedAd. With no
// component the answer is false, and the setter does nothing.
bool AdManager::RestrictBackgroundAppOpen() const {
  const AppOpenedAd* appOpen = _appOpenedAd ? _appOpenedAd.get() : AppOpenBelow();
  return appOpen && appOpen->RestrictBackgroundAppOpen();
}

void AdManager::SetRestrictBackgroundAppOpen(bool restrict) {
  AppOpenedAd* appOpen = _appOpenedAd ? _appOpenedAd.get() : AppOpenBelow();
  if (appOpen) appOpen->SetRestrictBackgroundAppOpen(restrict);
}

AppOpenedAd* AdManager::AppOpenBelow() const {
  return gameObject().GetComponentInChildren<AppOpenedAd>(true);
}

void AdManager::Awake() {
  // The first manager to awake keeps Main. A second one destroys its own object and returns before
  // the lookups, so its load and show calls find no component.
  if (Main && Main.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Main = this;
  _adMobInit = FindBelow<AdMobInitialization>(gameObject());
  _bannerAd = FindBelow<BannerAd>(gameObject());
  _nativeAd = FindBelow<NativeAd>(gameObject());
  _appOpenedAd = FindBelow<AppOpenedAd>(gameObject());
  _interstitiallAd = FindBelow<InterstitiallAd>(gameObject());
  _rewardeddAd = FindBelow<RewardeddAd>(gameObject());
  _interstitialRewardedAd = FindBelow<InterstitialRewardedAd>(gameObject());
  // Only a warning, because StartRoutine still starts; its wait for consent then never ends, since
  // the condition is false for an empty Ref.
  if (!_adMobInit)
    engine::Debug::LogWarning("AdManager: no AdMobInitialization below " + gameObject().name() +
                              "; ads will never start");
  _adRequestWait = engine::WaitForSeconds(_loadRequestsDelay);
  // Keeps the ad components found below this object, and with them the Refs above, across scene
  // loads.
  engine::DontDestroyOnLoad(gameObject());
}

void AdManager::Start() {
  StartCoroutine(StartRoutine());
}

// Makes one pass per connection. The first goes through consent and initialisation; later ones
// find Initialized() true and go straight to the queue. A load made offline after that is queued,
// and runs on the pass that starts when the connection returns.
engine::Routine AdManager::StartRoutine() {
  // Set ahead of initialisation, so the ad events raised afterwards arrive on the main thread,
  // where game objects may be touched.
  sdk::ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  const engine::WaitUntil connection(Connected);
  const engine::WaitWhile disconnection(Connected);
  const engine::Ref<AdMobInitialization> consent = _adMobInit;
  // The lambda owns a copy of the Ref and tests it on each check, so a destroyed consent component
  // means waiting on, not a read of a dead object.
  const engine::WaitUntil concluded([consent] { return consent && consent->_gdprConcluded(); });
  for (;;) {
    co_await connection;
    if (!Initialized()) {
      if (consent) {
        // Assigned before CheckGDPRConsent: if initialisation finished within that call, a
        // callback assigned later would miss it and the wait below would not end.
        consent->_initializationCallback = [flag = _initialized] { flag->store(true); };
        consent->CheckGDPRConsent();
      }
      co_await concluded;
      _gdprConcluded = true;
      // A second wait, because concluded consent does not yet mean the flag is set, and the
      // replayed calls need it to get past Deferred.
      co_await _waitForInitialization;
    }
    while (!_adLoadRequests.empty()) {
      // Taken off the queue before it runs, since a replayed call may append itself again.
      Callback request = std::move(_adLoadRequests.front());
      _adLoadRequests.pop_front();
      // ReloadRoutine may queue an empty callback, which is skipped here.
      if (request) request();
      // Spaces the loads out. Calls queued during this wait are picked up by the same loop.
      co_await _adRequestWait;
    }
    // Holds the routine while online; without it the outer loop would go round and round on an
    // empty queue. If the connection dropped during the replay, this wait has nothing left to wait
    // for.
    co_await disconnection;
  }
}

// True means the call was queued and the caller must return, or it would run now and again on
// replay. The replay calls the same public method and so comes through here once more: if the
// connection has dropped meanwhile, the call goes to the back, behind newer ones.
bool AdManager::Deferred(Callback call) {
  if (CanShowAd()) return false;
  _adLoadRequests.push_back(std::move(call));
  return true;
}

// Wraps one of the manager's own events as a callback. The Ref is tested when the callback runs,
// so a result that comes after the manager's end raises nothing.
AdManager::Callback AdManager::EditorEvent(engine::Event<> AdManager::*event) {
  return [self = engine::Ref<AdManager>(this), event] {
    if (self) (self.get()->*event).Invoke();
  };
}

void AdManager::DestroyBannerAd(int32_t adIndex, bool stopReloading) {
  // Tested before Deferred, so calls for a format without a component never enter the queue.
  if (!_bannerAd) return;
  // Queued like the display, so order holds: a display and then a destroy of index 0, both made
  // offline, are replayed in that order and leave no banner requested in between.
  const bool queued = Deferred([self = engine::Ref<AdManager>(this), adIndex, stopReloading] {
    if (self) self->DestroyBannerAd(adIndex, stopReloading);
  });
  if (queued) return;
  _bannerAd->DestroyBannerAd(adIndex, stopReloading);
}

void AdManager::DisplayBannerAd(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                                Callback onLoadFail, Callback onViewSuccess) {
  if (!_bannerAd) return;
  // The callbacks are captured by copy: the lambda is built before Deferred decides, and when it
  // declines they are still needed for the moves below.
  const bool queued = Deferred([self = engine::Ref<AdManager>(this), adIndex, onAdRequested,
                                onLoadSuccess, onLoadFail, onViewSuccess] {
    if (self)
      self->DisplayBannerAd(adIndex, onAdRequested, onLoadSuccess, onLoadFail, onViewSuccess);
  });
  if (queued) return;
  _bannerAd->LoadBannerAd(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                          std::move(onLoadFail), std::move(onViewSuccess));
}

void AdManager::CollapsibleBannerAd(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                                    Callback onLoadFail, Callback onViewSuccess) {
  // Not queued, unlike DisplayBannerAd: a call made too early is dropped and none of its callbacks
  // runs.
  if (!_bannerAd || !CanShowAd()) return;
  _bannerAd->CollapsibleBannerAd(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                                 std::move(onLoadFail), std::move(onViewSuccess));
}

// Does not ask CanShowAd(), so a banner can be hidden while offline too.
void AdManager::ToggleBannerAd(int32_t adIndex, bool show) {
  if (_bannerAd) _bannerAd->ToggleBannerAd(adIndex, show);
}

void AdManager::SetBannerAdPosition(int32_t adIndex, sdk::ads::AdPosition adPosition) {
  if (_bannerAd) _bannerAd->SetBannerAdPosition(adIndex, adPosition);
}

bool AdManager::IsBannerAvailable(int32_t adIndex) const {
  return _bannerAd && _bannerAd->IsAdAvailable(adIndex);
}

void AdManager::LoadNativeAd(int32_t adIndex, int32_t optionsIndex, Callback onLoadSuccess,
                             Callback onLoadFail, Callback onViewSuccess) {
  if (!_nativeAd) return;
  const bool queued = Deferred([self = engine::Ref<AdManager>(this), adIndex, optionsIndex,
                                onLoadSuccess, onLoadFail, onViewSuccess] {
    if (self) self->LoadNativeAd(adIndex, optionsIndex, onLoadSuccess, onLoadFail, onViewSuccess);
  });
  if (queued) return;
  // The impression callback belongs to the show, not to the load.
  _nativeAd->LoadNativeAd(adIndex, optionsIndex, {}, std::move(onLoadSuccess),
                          std::move(onLoadFail));
}

void AdManager::ShowNativeAd(int32_t adIndex, int32_t templateIndex, Callback onViewSuccess) {
  // A show is dropped instead of queued, so it cannot pop up later, when the connection returns.
  if (!_nativeAd || !CanShowAd()) return;
  _nativeAd->ShowNativeAd(adIndex, templateIndex, std::move(onViewSuccess));
}

void AdManager::ToggleNativeAd(int32_t adIndex, bool show) {
  if (_nativeAd) _nativeAd->ToggleNativeAd(adIndex, show);
}

bool AdManager::IsNativeAvailable(int32_t adIndex) const {
  return _nativeAd && _nativeAd->IsAdAvailable(adIndex);
}

void AdManager::LoadAppOpenAd(int32_t adIndex, bool reload, Callback onAdRequested,
                              Callback onLoadSuccess, Callback onLoadFail, Callback onAdOpen,
                              Callback onAdClose, Callback onViewSuccess, Callback onViewFail) {
  if (!_appOpenedAd) return;
  const bool queued =
      Deferred([self = engine::Ref<AdManager>(this), adIndex, reload, onAdRequested, onLoadSuccess,
                onLoadFail, onAdOpen, onAdClose, onViewSuccess, onViewFail] {
        if (self)
          self->LoadAppOpenAd(adIndex, reload, onAdRequested, onLoadSuccess, onLoadFail, onAdOpen,
                              onAdClose, onViewSuccess, onViewFail);
      });
  if (queued) return;
  _appOpenedAd->LoadAppOpenAd(adIndex, reload, std::move(onAdRequested), std::move(onLoadSuccess),
                              std::move(onLoadFail), std::move(onAdOpen), std::move(onAdClose),
                              std::move(onViewSuccess), std::move(onViewFail));
}

// For callers without callbacks or a reload choice of their own. The single argument makes the
// replay pick this overload again.
void AdManager::LoadAppOpenAd(int32_t adIndex) {
  if (!_appOpenedAd) return;
  const bool queued = Deferred([self = engine::Ref<AdManager>(this), adIndex] {
    if (self) self->LoadAppOpenAd(adIndex);
  });
  if (queued) return;
  _appOpenedAd->LoadAppOpenAdAtIndex(adIndex);
}

void AdManager::ShowAppopenAd(int32_t adIndex, Callback onShow, Callback onAdNotAvailable,
                              Callback onViewFail, Callback onAdOpen, Callback onAdClose) {
  // onAdNotAvailable is left to the component; a call that ends here runs no callback.
  if (!_appOpenedAd || !CanShowAd()) return;
  _appOpenedAd->ShowAppOpenAd(adIndex, std::move(onShow), std::move(onAdNotAvailable),
                              std::move(onViewFail), std::move(onAdOpen), std::move(onAdClose));
}

bool AdManager::IsAppOpenAvailable(int32_t adIndex) const {
  return _appOpenedAd && _appOpenedAd->IsAdAvailable(adIndex);
}

void AdManager::LoadInterstitialAd(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                                   Callback onLoadFail) {
  if (!_interstitiallAd) return;
  const bool queued = Deferred(
      [self = engine::Ref<AdManager>(this), adIndex, onAdRequested, onLoadSuccess, onLoadFail] {
        if (self) self->LoadInterstitialAd(adIndex, onAdRequested, onLoadSuccess, onLoadFail);
      });
  if (queued) return;
  _interstitiallAd->LoadInterstititalAd(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                                        std::move(onLoadFail));
}

void AdManager::LoadInterstitialAdOneTime(int32_t adIndex, Callback onAdRequested,
                                          Callback onLoadSuccess, Callback onLoadFail) {
  if (!_interstitiallAd) return;
  // Goes straight to the component, with neither the queue nor CanShowAd() in between.
  _interstitiallAd->LoadInterstititalAdOneTime(adIndex, std::move(onAdRequested),
                                               std::move(onLoadSuccess), std::move(onLoadFail));
}

void AdManager::DisplayInterstitialAd(int32_t adIndex, bool reload, Callback onAdOpen,
                                      Callback onAdClose, Callback onViewSuccess,
                                      Callback onViewFail) {
  if (!_interstitiallAd) return;
  // Raised before the connection is checked, so attempts that are then dropped count as well.
  RaiseCalled(_interstitialAdEvents);
  if (!CanShowAd()) return;
  _interstitiallAd->ShowInterstitialAd(adIndex, reload, std::move(onAdOpen), std::move(onAdClose),
                                       std::move(onViewSuccess), std::move(onViewFail));
}

void AdManager::InstantInterstitialAd(int32_t adIndex, Callback onAdRequested,
                                      Callback onLoadSuccess, Callback onLoadFail,
                                      Callback onAdOpen, Callback onAdClose, Callback onViewSuccess,
                                      Callback onViewFail) {
  if (!_interstitiallAd) return;
  RaiseCalled(_interstitialAdEvents);
  if (!CanShowAd()) return;
  // Raised only past the checks, because from here on the component's callbacks are what brings
  // the matching finished event.
  _onInstantAdLoading.Invoke();
  // Closes what _onInstantAdLoading opened. It is chained to the three ends: load failed, ad
  // closed, view failed. The caller's own callback runs first, so a normal run gives loading,
  // onLoadSuccess, onAdOpen, onAdClose, finished.
  const Callback finished = EditorEvent(&AdManager::_onInstantAdFinished);
  _interstitiallAd->InstantInterstitial(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                                        Chain(std::move(onLoadFail), finished), std::move(onAdOpen),
                                        Chain(std::move(onAdClose), finished),
                                        std::move(onViewSuccess),
                                        Chain(std::move(onViewFail), finished));
}

void AdManager::StopInterstitialLoading(int32_t adIndex) {
  if (_interstitiallAd) _interstitiallAd->ResetInterstitialAdRetries(adIndex);
}

bool AdManager::IsInterstitialAvailable(int32_t adIndex) const {
  return _interstitiallAd && _interstitiallAd->IsAdAvailable(adIndex);
}

void AdManager::LoadRewardedInterstitialAd(int32_t adIndex, Callback onAdRequested,
                                           Callback onLoadSuccess, Callback onLoadFail) {
  if (!_interstitialRewardedAd) return;
  const bool queued = Deferred(
      [self = engine::Ref<AdManager>(this), adIndex, onAdRequested, onLoadSuccess, onLoadFail] {
        if (self)
          self->LoadRewardedInterstitialAd(adIndex, onAdRequested, onLoadSuccess, onLoadFail);
      });
  if (queued) return;
  _interstitialRewardedAd->LoadRewardedInterstitialAd(
      adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
}

void AdManager::DisplayRewardedInterstitialAd(int32_t adIndex, bool reload, Callback onAdOpen,
                                              Callback onAdClose, Callback onViewSuccess,
                                              Callback onViewFail, Callback onRewardGranted) {
  if (!_interstitialRewardedAd) return;
  RaiseCalled(_rewardedInterstitialAdEvents);
  // Offline, not initialised or nothing loaded at this index: the scene hears of it through the
  // event, and onViewFail is not called.
  if (!CanShowAd() || !_interstitialRewardedAd->IsAdAvailable(adIndex)) {
    _onAdNotAvailable.Invoke();
    return;
  }
  _interstitialRewardedAd->ShowRewardedInterstitialAd(
      adIndex, reload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
      Chain(std::move(onViewFail), EditorEvent(&AdManager::_onAdNotAvailable)),
      std::move(onRewardGranted));
}

void AdManager::InstantRewardedInterstitialAd(int32_t adIndex, Callback onAdRequested,
                                              Callback onLoadSuccess, Callback onLoadFail,
                                              Callback onAdOpen, Callback onAdClose,
                                              Callback onViewSuccess, Callback onViewFail,
                                              Callback onRewardGranted) {
  if (!_interstitialRewardedAd) return;
  RaiseCalled(_rewardedInterstitialAdEvents);
  if (!CanShowAd()) return;
  _onInstantAdLoading.Invoke();
  const Callback finished = EditorEvent(&AdManager::_onInstantAdFinished);
  const Callback notAvailable = EditorEvent(&AdManager::_onAdNotAvailable);
  _interstitialRewardedAd->InstantRewardedInterstitial(
      adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
      Chain(Chain(std::move(onLoadFail), finished), notAvailable), std::move(onAdOpen),
      Chain(std::move(onAdClose), finished), std::move(onViewSuccess),
      Chain(Chain(std::move(onViewFail), finished), notAvailable), std::move(onRewardGranted));
}

bool AdManager::IsRewardedInterstitialAvailable(int32_t adIndex) const {
  return _interstitialRewardedAd && _interstitialRewardedAd->IsAdAvailable(adIndex);
}

void AdManager::LoadRewardedAd(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                               Callback onLoadFail) {
  if (!_rewardeddAd) return;
  const bool queued = Deferred(
      [self = engine::Ref<AdManager>(this), adIndex, onAdRequested, onLoadSuccess, onLoadFail] {
        if (self) self->LoadRewardedAd(adIndex, onAdRequested, onLoadSuccess, onLoadFail);
      });
  if (queued) return;
  _rewardeddAd->LoadRewardedAd(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                               std::move(onLoadFail));
}

// The show never starts a load by itself. With nothing loaded at index 2, a call for it raises
// _onAdNotAvailable and returns, and neither onAdOpen nor onRewardGranted runs.
void AdManager::DisplayRewardedAd(int32_t adIndex, bool reload, Callback onAdOpen,
                                  Callback onAdClose, Callback onViewSuccess, Callback onViewFail,
                                  Callback onRewardGranted) {
  if (!_rewardeddAd) return;
  RaiseCalled(_rewardedAdEvents);
  if (!CanShowAd() || !_rewardeddAd->IsAdAvailable(adIndex)) {
    _onAdNotAvailable.Invoke();
    return;
  }
  _rewardeddAd->ShowRewardedAd(
      adIndex, reload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
      Chain(std::move(onViewFail), EditorEvent(&AdManager::_onAdNotAvailable)),
      std::move(onRewardGranted));
}

void AdManager::InstantRewardedAd(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                                  Callback onLoadFail, Callback onAdOpen, Callback onAdClose,
                                  Callback onViewSuccess, Callback onViewFail,
                                  Callback onRewardGranted) {
  if (!_rewardeddAd) return;
  RaiseCalled(_rewardedAdEvents);
  // Returns ahead of _onInstantAdLoading, so a scene that shows a waiting sign on that event is
  // not left without the finished one.
  if (!CanShowAd()) {
    _onAdNotAvailable.Invoke();
    return;
  }
  _onInstantAdLoading.Invoke();
  const Callback finished = EditorEvent(&AdManager::_onInstantAdFinished);
  const Callback notAvailable = EditorEvent(&AdManager::_onAdNotAvailable);
  _rewardeddAd->InstantRewarded(
      adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
      Chain(Chain(std::move(onLoadFail), finished), notAvailable), std::move(onAdOpen),
      Chain(std::move(onAdClose), finished), std::move(onViewSuccess),
      Chain(Chain(std::move(onViewFail), finished), notAvailable), std::move(onRewardGranted));
}

void AdManager::StopRewardedLoading(int32_t adIndex) {
  if (_rewardeddAd) _rewardeddAd->DestroyRewardedAd(adIndex, true);
}

bool AdManager::IsRewardedAvailable(int32_t adIndex) const {
  return _rewardeddAd && _rewardeddAd->IsAdAvailable(adIndex);
}

// Hands the callback to the SDK for the main thread instead of calling it here, so it may be used
// from any thread an ad result arrives on. An empty callback is not posted.
void AdManager::BroadcastAdResult(Callback adEvent) {
  if (adEvent) sdk::ads::MobileAds::PostToMainThread(std::move(adEvent));
}

// The event is posted before the request is built, so it tells that an ad was asked for and says
// nothing about the result.
sdk::ads::AdRequest AdManager::GenerateAdRequest(bool collapsible, Callback adRequestEvent) {
  BroadcastAdResult(std::move(adRequestEvent));
  sdk::ads::AdRequest request;
  // AdMob reads this extra as a wish for a collapsible banner whose expanded form lines up with
  // the bottom edge.
  if (collapsible) request.extras["collapsible"] = "bottom";
  return request;
}

// The handle lets the caller cancel through StopReloading while the delay runs. Once the routine
// has queued its reload, stopping the handle no longer takes it back.
engine::RoutineHandle AdManager::ReloadAd(float reloadDelay, Callback reloadMethod,
                                          Callback noConnectionCallback) {
  return StartCoroutine(
      ReloadRoutine(reloadDelay, std::move(reloadMethod), std::move(noConnectionCallback)));
}

// The parameters are taken by value because the coroutine outlives the call that made it;
// references could dangle after the first wait.
engine::Routine AdManager::ReloadRoutine(float reloadDelay, Callback reloadMethod,
                                         Callback noConnectionCallback) {
  co_await engine::WaitForSeconds(reloadDelay);
  // Asked after the delay, not before it, since the connection may have changed in the meantime.
  if (CanShowAd()) {
    if (reloadMethod) reloadMethod();
    co_return;
  }
  // Queued as it is: its replay reloads without asking again whether ads may be served.
  _adLoadRequests.push_back(std::move(reloadMethod));
  // Tells the caller that the reload is put off, not given up: it stays in the queue for
  // StartRoutine.
  if (noConnectionCallback) noConnectionCallback();
}

void AdManager::StopReloading(engine::RoutineHandle reloadRoutine) {
  // An empty handle is let through quietly, so callers need not track whether a reload is pending.
  if (reloadRoutine) StopCoroutine(reloadRoutine);
}

}  // namespace CorvaneAssets::AdMob
