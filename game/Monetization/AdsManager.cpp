/*
 * Puts interstitial, rewarded and app-open ads on screen through the AdMob toolkit, trying a main
 * slot and then a fallback, and reports requests and results to Firebase. Interstitial and
 * rewarded requests first pass a remote switch, then availability picks the slot. The toolkit's
 * callbacks hold a Ref to the facade, because an ad can outlast it. Interstitials and the app-open
 * show on a resume share one overlay coroutine, while rewarded ads go up without it. An ad that
 * comes up raises a static guard, which drops once the ad is gone and the app is back in front.
 */
#include "game/Monetization/AdsManager.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/AdMob/AdManager.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Session.h"

namespace Mirthwood::Monetization {
namespace {

using CorvaneAssets::AdMob::AdManager;
using CorvaneAssets::Firebase::FirebaseManager;
using CorvaneAssets::Networking::ConnectionDetector;
using Self = engine::Ref<AdsManager>;

// All in seconds. The two preload waits run one after the other, so with the gate open the main
// load starts 13 s after the remote data is in and the fallback load at about 13 + 17 = 30 s.
constexpr float kOverlayHide = 2.0f;
constexpr float kAppOpenRetryWait = 0.1f;
constexpr float kMainAppOpenPreload = 13.0f;
constexpr float kFallbackAppOpenPreload = 17.0f;
constexpr float kAdLoadingTimeOut = 15.0f;

// The toolkit, or none with a warning: without it no ad can be shown.
AdManager* Toolkit() {
  if (!AdManager::Main) engine::Debug::LogWarning("AdsManager: no AdManager, the ad cannot show");
  return AdManager::Main.get();
}

FirebaseManager* Analytics() {
  if (!FirebaseManager::Main)
    engine::Debug::LogWarning("AdsManager: no FirebaseManager, nothing to read or report");
  return FirebaseManager::Main.get();
}

// An event of an ad result; the facade may be gone by then, and the event still goes out.
void Report(const std::string& eventName, const engine::Object* sender) {
  FirebaseManager* analytics = Analytics();
  if (!analytics) return;
  // A null sender has to take the overload without one; the event itself is the same.
  if (sender) {
    analytics->LogEvent(eventName, sender);
  } else {
    analytics->LogEvent(eventName);
  }
}

// Names the outcome after the show's key: "main_interstitial" with "_close" goes out as
// "main_interstitial_close".
void ReportSuffixed(const std::string& key, const char* suffix, const engine::Object* sender) {
  if (!key.empty()) Report(key + suffix, sender);
}

// A missing Firebase manager counts as ads switched off, so interstitial and rewarded requests and
// the app-open preload stop here without it.
bool AllAds() {
  FirebaseManager* analytics = Analytics();
  return analytics && analytics->GetBool("AllAds");
}

AdsManager::Callback Then(AdsManager::Callback first, AdsManager::Callback second) {
  return AdManager::Chain(std::move(first), std::move(second));
}

// Calling an empty std::function throws, and the show methods default their callbacks to empty, so
// optional callbacks are run through this test.
void Run(const AdsManager::Callback& callback) {
  if (callback) callback();
}

}  // namespace

void AdsManager::Awake() {
  // The first facade to wake keeps the static slot; a later one leaves it alone but still runs the
  // rest of Awake.
  if (!Instance) Instance = this;
  RestrictBackgroundAppOpenForFallback();
  engine::DontDestroyOnLoad(&gameObject());
  // AppOpenGateOpen compares this copy and not the stored preference, so a level gained during
  // play does not open the gate by itself.
  getClassicLevel = engine::PlayerPrefs::GetInt(PrefsManager::CLASSIC_LEVEL, 0);
  // The flag is static and outlives any one facade, so a value left from an earlier one is cleared
  // here.
  app_state_change_check = false;
}

void AdsManager::Start() {
  StartCoroutine(PreloadAppOpen());
}

// Needs the toolkit to exist by the time Awake runs; otherwise a warning is logged and the
// restriction is not set.
void AdsManager::RestrictBackgroundAppOpenForFallback() {
  if (Appopen_Type.Fallback_Ad != AD_TYPE::ADMOB) return;
  if (AdManager* toolkit = Toolkit()) toolkit->SetRestrictBackgroundAppOpen(true);
}

void AdsManager::LogEvent(const std::string& eventName, const engine::Object* sender) const {
  Report(eventName, sender);
}

void AdsManager::LogEvent(const std::string& eventName) const {
  Report(eventName, nullptr);
}

// --- Queries ---

bool AdsManager::CheckCanShowAd(AD_TYPE adType) const {
  if (adType != AD_TYPE::ADMOB) return false;
  AdManager* toolkit = Toolkit();
  return toolkit && toolkit->CanShowAd();
}

bool AdsManager::IsInterstitialAvailable(AD_TYPE adType) const {
  if (adType != AD_TYPE::ADMOB) return false;
  AdManager* toolkit = Toolkit();
  // The unit the toolkit used last, whatever unit the show will name.
  return toolkit && toolkit->IsInterstitialAvailable(-1);
}

bool AdsManager::IsRewardedAvailable(AD_TYPE adType) const {
  if (adType != AD_TYPE::ADMOB) return false;
  AdManager* toolkit = Toolkit();
  return toolkit && toolkit->IsRewardedAvailable(-1);
}

bool AdsManager::CanShow_Main_Ads(AD_TYPE adType) const {
  return CheckCanShowAd(adType);
}

bool AdsManager::Check_Interstitial_Available(AD_TYPE adType) const {
  return IsInterstitialAvailable(adType);
}

bool AdsManager::Check_Rewarded_Available(AD_TYPE adType) const {
  return IsRewardedAvailable(adType);
}

// Asks about the main slot alone, while ShowInterstitial goes by either slot when it reports a
// call as online.
bool AdsManager::CanShow_Ads() const {
  return CheckCanShowAd(Interstitial_Type.Main_Ad);
}

bool AdsManager::Check_Any_Interstitial_Available() const {
  return IsInterstitialAvailable(Interstitial_Type.Main_Ad) ||
         IsInterstitialAvailable(Interstitial_Type.Fallback_Ad);
}

bool AdsManager::Check_Rewarded_Available() const {
  return IsRewardedAvailable(RVD_Type.Main_Ad) || IsRewardedAvailable(RVD_Type.Fallback_Ad);
}

void AdsManager::ToggleBanner(AD_TYPE, int32_t, bool) {}

// --- Overlay ---

void AdsManager::AdloadingEnable() {
  if (adLoading) adLoading->SetActive(true);
}

void AdsManager::AdloadingDisable() {
  if (adLoading) adLoading->SetActive(false);
}

// With adLoadingWait at 1, the action runs after 1 s and the overlay goes down 2 s later, at 3 s.
void AdsManager::ShowBehindOverlay(Callback action) {
  AdloadingEnable();
  // Drops a show that is still waiting, together with its hide step; the routine started next
  // takes over both. Left running, the older one could put up a second ad and take the overlay
  // away too early.
  StopCoroutine(adLoadingRoutine);
  adLoadingRoutine = StartCoroutine(DelayedCall(adLoadingWait, std::move(action)));
}

engine::Routine AdsManager::DelayedCall(float wait, Callback action) {
  // Real time, so a stopped game clock does not hold up the ad or leave the overlay standing.
  co_await engine::WaitForSecondsRealtime(wait);
  Run(action);
  // The overlay goes down on this timer whether or not an ad came up.
  co_await engine::WaitForSecondsRealtime(kOverlayHide);
  AdloadingDisable();
}

// --- Interstitial ---

void AdsManager::ShowInterstitial(int32_t adIndex, bool reload, Callback onAdOpen,
                                  Callback onAdClose, Callback onViewFail) {
  // The early returns in this method run none of the callbacks, so a caller cannot count on
  // onAdClose or onViewFail to carry on after each request.
  if (!AllAds()) return;
  LogEvent("interstitial_call", this);
  // The call and its online or offline label go out before the connection test, so requests that
  // stop there are counted too.
  const bool online =
      CheckCanShowAd(Interstitial_Type.Main_Ad) || CheckCanShowAd(Interstitial_Type.Fallback_Ad);
  LogEvent(online ? "online_interstitial_call" : "offline_interstitial_call", this);
  if (!ConnectionDetector::Main) {
    engine::Debug::LogWarning("AdsManager: no ConnectionDetector, the ad cannot show", this);
    return;
  }
  if (!ConnectionDetector::Main->InternetReachable()) return;

  // The overlay wait leaves time for the facade to be destroyed, so the lambdas hold this Ref and
  // test it before use.
  const Self self(this);
  if (IsInterstitialAvailable(Interstitial_Type.Main_Ad)) {
    // A failed main show retries once, at once, on the fallback slot.
    Callback fallback = [self, adIndex, reload, onAdOpen, onAdClose, onViewFail] {
      if (!self) return;
      self->Show_Interstitial(self->Interstitial_Type.Fallback_Ad, adIndex, reload, onAdOpen,
                              onAdClose, onViewFail, "viewfail_fallback");
    };
    // The fallback is joined to the caller's onViewFail and goes to the toolkit directly, without
    // a second overlay wait. The same onViewFail is handed to both attempts, so it can run once
    // for each failed show.
    ShowBehindOverlay([self, adIndex, reload, onAdOpen, onAdClose,
                       onViewFail = Then(onViewFail, std::move(fallback))] {
      if (!self) return;
      self->Show_Interstitial(self->Interstitial_Type.Main_Ad, adIndex, reload, onAdOpen, onAdClose,
                              onViewFail, "main_interstitial");
    });
    return;
  }
  LogEvent("main_interstitial_not_available", this);
  if (!IsInterstitialAvailable(Interstitial_Type.Fallback_Ad)) {
    // No show follows that would hide the overlay, so one that is already up comes down here.
    AdloadingDisable();
    LogEvent("fallback_interstitial_not_available", this);
    return;
  }
  ShowBehindOverlay([self, adIndex, reload, onAdOpen, onAdClose, onViewFail] {
    if (!self) return;
    self->Show_Interstitial(self->Interstitial_Type.Fallback_Ad, adIndex, reload, onAdOpen,
                            onAdClose, onViewFail, "fallback_interstitial");
  });
}

void AdsManager::Show_Interstitial(AD_TYPE ad_Type, int32_t adIndex, bool reload, Callback onAdOpen,
                                   Callback onAdClose, Callback onViewFail,
                                   const std::string& FirebaseKey) {
  // Logged before the slot and toolkit checks: the bare key counts attempts, the suffixed events
  // what became of them.
  if (!FirebaseKey.empty()) LogEvent(FirebaseKey, this);
  if (ad_Type != AD_TYPE::ADMOB) return;
  AdManager* toolkit = Toolkit();
  if (!toolkit) return;
  const Self self(this);
  // The lambdas take FirebaseKey by value. It arrives as a reference to a string that may be gone
  // when the toolkit calls back.
  toolkit->DisplayInterstitialAd(
      adIndex, reload,
      [self, onAdOpen, FirebaseKey] {
        Run(onAdOpen);
        ReportSuffixed(FirebaseKey, "_showed", self.get());
      },
      [self, onAdClose, FirebaseKey] {
        Run(onAdClose);
        if (self) self->FullScreenAdGone();
        ReportSuffixed(FirebaseKey, "_close", self.get());
      },
      {},
      [self, onViewFail, FirebaseKey] {
        Run(onViewFail);
        if (self) self->FullScreenAdGone();
        ReportSuffixed(FirebaseKey, "_failed", self.get());
      });
  // The toolkit marks an ad it puts up at once; its open comes frames later, after the app
  // has already left for it.
  if (toolkit->InterstitialAdActive) FullScreenAdUp();
}

// --- Rewarded ---

void AdsManager::ShowRewarded(int32_t adIndex, bool reload, Callback onViewSuccess,
                              Callback onAdClose, Callback onViewFail, Callback onRewardGranted) {
  if (!AllAds()) return;
  RVD_OnlineOffline_Events();
  LogEvent("rewarded_click", this);
  // All four answers are read before anything is shown, so the events and the choice of slot below
  // rest on the same state.
  const bool mainServes = CheckCanShowAd(RVD_Type.Main_Ad);
  const bool fallbackServes = CheckCanShowAd(RVD_Type.Fallback_Ad);
  const bool mainReady = IsRewardedAvailable(RVD_Type.Main_Ad);
  const bool fallbackReady = IsRewardedAvailable(RVD_Type.Fallback_Ad);
  if (mainServes || fallbackServes) {
    const bool ready = mainReady || fallbackReady;
    LogEvent(ready ? "rewarded_available" : "rewarded_not_available", this);
    LogEvent("online_rewarded_click", this);
    // Two misses in a row log RVD_AdNotAvailable1 and RVD_AdNotAvailable2, and the next request
    // that finds an ad sets the count back to 0. Offline clicks leave it as it is.
    if (ready) {
      AdNotAvailable = 0;
    } else {
      ++AdNotAvailable;
      LogEvent("RVD_AdNotAvailable" + std::to_string(AdNotAvailable), this);
    }
  } else {
    LogEvent("offline_rewarded_click", this);
  }

  // Readiness alone picks the slot; the two serve flags only steer the events.
  if (mainReady) {
    const Self self(this);
    Callback fallback = [self, adIndex, reload, onViewSuccess, onAdClose, onViewFail,
                         onRewardGranted] {
      if (!self) return;
      self->Show_Rewarded(self->RVD_Type.Fallback_Ad, adIndex, reload, onViewSuccess, onAdClose,
                          onViewFail, onRewardGranted, "viewfail_fallback_rewarded");
    };
    Show_Rewarded(RVD_Type.Main_Ad, adIndex, reload, std::move(onViewSuccess), std::move(onAdClose),
                  Then(std::move(onViewFail), std::move(fallback)), std::move(onRewardGranted), "");
    return;
  }
  if (fallbackReady) {
    Show_Rewarded(RVD_Type.Fallback_Ad, adIndex, reload, std::move(onViewSuccess),
                  std::move(onAdClose), std::move(onViewFail), std::move(onRewardGranted),
                  "fallback_rewarded");
    return;
  }
  if (fallbackServes) LogEvent("fallback_rewarded_not_available", this);
}

void AdsManager::Show_Rewarded(AD_TYPE ad_Type, int32_t adIndex, bool reload,
                               Callback onViewSuccess, Callback onAdClose, Callback onViewFail,
                               Callback onRewardGranted, const std::string& FirebaseKey) {
  // The one facade event logged without the facade as its sender.
  if (!FirebaseKey.empty()) LogEvent(FirebaseKey);
  if (ad_Type != AD_TYPE::ADMOB) return;
  AdManager* toolkit = Toolkit();
  if (!toolkit) return;
  const Self self(this);
  // The reward callback is handed over as it came. The others are wrapped to add the report and,
  // on close or failure, to release the resume guard.
  toolkit->DisplayRewardedAd(
      adIndex, reload, {},
      [self, onAdClose, FirebaseKey] {
        Run(onAdClose);
        if (self) self->FullScreenAdGone();
        ReportSuffixed(FirebaseKey, "_close", self.get());
      },
      [self, onViewSuccess, FirebaseKey] {
        Run(onViewSuccess);
        ReportSuffixed(FirebaseKey, "_showed", self.get());
      },
      [self, onViewFail, FirebaseKey] {
        Run(onViewFail);
        if (self) self->FullScreenAdGone();
        ReportSuffixed(FirebaseKey, "_failed", self.get());
      },
      std::move(onRewardGranted));
  // Raised right after the call, so that leaving the app for this ad and coming back is not taken
  // for an ordinary return to the foreground.
  if (toolkit->RewardedAdActive) FullScreenAdUp();
}

void AdsManager::RVD_OnlineOffline_Events() {
  if (!ConnectionDetector::Main || !ConnectionDetector::Main->Available()) {
    LogEvent("Game_RVD_Offline_Click", this);
    return;
  }
  LogEvent("Game_RVD_Online_Click", this);
  // Clicks at 0, 1 and 4 s log three online clicks but two unique ones: the window opened at 0 s
  // swallows the click at 1 s and is over before 4 s.
  if (IsEventTimerDeactive) return;
  LogEvent("Game_RVD_Online_Unq_Click", this);
  StartEventTimer();
}

void AdsManager::StartEventTimer() {
  // True means the window is running; WithDelay sets it back to false when the time is up.
  IsEventTimerDeactive = true;
  EventTimer = 0.0f;
  StartCoroutine(WithDelay());
}

engine::Routine AdsManager::WithDelay() {
  // Adds up frame times, so the window ends on the first frame at or past EventTimerVal.
  while (EventTimer < EventTimerVal) {
    co_await engine::NextFrame();
    EventTimer += engine::Time::deltaTime();
  }
  IsEventTimerDeactive = false;
}

// --- App open ---

bool AdsManager::IsAppOpenAvailable(AD_TYPE adType) const {
  if (adType != AD_TYPE::ADMOB) return false;
  AdManager* toolkit = Toolkit();
  return toolkit && toolkit->IsAppOpenAvailable(-1);
}

bool AdsManager::Check_AppOpen_Available(AD_TYPE adType) const {
  return IsAppOpenAvailable(adType);
}

bool AdsManager::CanShowAppOpen() const {
  AdManager* toolkit = Toolkit();
  return toolkit && toolkit->CanShowAppOpenAd();
}

bool AdsManager::AppOpenGateOpen() const {
  if (!Session::Instance) {
    engine::Debug::LogWarning("AdsManager: no Session, no app-open preload", this);
    return false;
  }
  // Both the remote switch and the level have to agree. With a threshold of 5, a stored level of 4
  // keeps the gate shut and 5 opens it.
  return Session::Instance->AppOpenAd_On() &&
         static_cast<int64_t>(getClassicLevel) >= Session::Instance->AppOpenShow_ClassicLevel();
}

engine::Routine AdsManager::PreloadAppOpen() {
  // Ends at once when there is no manager, instead of waiting for one to appear.
  if (!Analytics()) co_return;
  // Without remote data this launch, nothing is preloaded.
  const engine::WaitUntil remoteData(
      [] { return FirebaseManager::Main && FirebaseManager::Main->dataLoaded(); });
  co_await remoteData;
  if (!AllAds()) co_return;
  if (AppOpenGateOpen()) {
    co_await engine::WaitForSeconds(kMainAppOpenPreload);
    // Started and not awaited, so a load still waiting for the toolkit's initialization does not
    // hold back the fallback's turn.
    StartCoroutine(LoadAppOpen(Appopen_Type.Main_Ad, -1, true));
  }
  // The gate is asked again because the session's values may have changed during the first wait.
  if (AppOpenGateOpen()) {
    co_await engine::WaitForSeconds(kFallbackAppOpenPreload);
    StartCoroutine(LoadAppOpen(Appopen_Type.Fallback_Ad, -1, true));
  }
  co_await engine::NextFrame();
}

engine::Routine AdsManager::LoadAppOpen(AD_TYPE ad_Type, int32_t adIndex, bool reload) {
  if (ad_Type != AD_TYPE::ADMOB) {
    co_await engine::NextFrame();
    co_return;
  }
  if (!Toolkit()) co_return;
  const engine::WaitUntil initialized = AdManager::Main->_waitForInitialization;
  co_await initialized;
  // Fetched again, since the toolkit seen before the wait may have been destroyed during it.
  AdManager* toolkit = Toolkit();
  if (!toolkit) co_return;
  toolkit->LoadAppOpenAd(
      adIndex, reload, {}, {}, {}, [] {}, [] {}, {},
      [] { engine::Debug::Log("Admob View Failed"); });
  co_await engine::NextFrame();
}

void AdsManager::Show_AppOpen(Callback) {
  if (!CanShowAppOpen()) return;
  const Self self(this);
  if (IsAppOpenAvailable(Appopen_Type.Main_Ad)) {
    engine::Debug::Log("Max AppOpen Available", this);
    ShowBehindOverlay([self] {
      if (self) self->Show_AppOpen(self->Appopen_Type.Main_Ad);
    });
    return;
  }
  if (IsAppOpenAvailable(Appopen_Type.Fallback_Ad)) {
    engine::Debug::Log("Admob AppOpen Available", this);
    ShowBehindOverlay([self] {
      if (self) self->Show_AppOpen(self->Appopen_Type.Fallback_Ad);
    });
    return;
  }
  engine::Debug::LogWarning("App Open Not Available", this);
}

void AdsManager::Show_AppOpen(AD_TYPE adType) {
  if (adType != AD_TYPE::ADMOB) return;
  engine::Debug::Log("Appopen Called from Admob", this);
  AdManager* toolkit = Toolkit();
  if (!toolkit) return;
  const Self self(this);
  // Passed for two of the toolkit's callbacks. A second call after the guard has dropped does
  // nothing, as FullScreenAdGone returns at once.
  auto gone = [self] {
    if (self) self->FullScreenAdGone();
  };
  toolkit->ShowAppopenAd(
      -1,
      [self] {
        // Here the guard goes up from a callback, not from an active flag read after the call as
        // in the other two shows.
        if (self) self->FullScreenAdUp();
      },
      [self] {
        // At most one retry per resume: none while one waits or runs.
        if (!self || self->AppOpenAdNotAvailable_Coroutine.running()) return;
        self->AppOpenAdNotAvailable_Coroutine = self->StartCoroutine(self->AppOpenAdNotAvailable());
      },
      gone, {}, gone);
}

engine::Routine AdsManager::AppOpenAdNotAvailable() {
  co_await engine::WaitForSeconds(kAppOpenRetryWait);
  // The conditions are asked again after the wait, and the retry goes straight to the fallback
  // slot without the overlay.
  if (CanShowAppOpen()) Show_AppOpen(Appopen_Type.Fallback_Ad);
  // Cleared only after the show: a report of no ad that arrives during that call still finds this
  // routine running and starts no further retry.
  AppOpenAdNotAvailable_Coroutine = {};
}

engine::Routine AdsManager::TimeOutCheck() {
  co_await engine::WaitForSecondsRealtime(kAdLoadingTimeOut);
  timeFinished = true;
}

engine::Routine AdsManager::WaitForAdLoading() {
  const Self self(this);
  const engine::WaitUntil analyticsReady(
      [] { return FirebaseManager::Main && FirebaseManager::Main->Initialized(); });
  // The two branches differ in what timeFinished means for the rest: online it is set by the
  // timer, offline it is set up front, so both later waits pass at once and no app-open ad is
  // shown.
  if (ConnectionDetector::Main && ConnectionDetector::Main->InternetReachable()) {
    co_await analyticsReady;
    const engine::WaitUntil remoteData(
        [] { return FirebaseManager::Main && FirebaseManager::Main->dataLoaded(); });
    co_await remoteData;
    // Started after the remote data has arrived, so a slow fetch does not use up the 15 s meant
    // for the ad.
    StartCoroutine(TimeOutCheck());
  } else {
    timeFinished = true;
    co_await analyticsReady;
    co_await engine::WaitForSeconds(1.0f);
  }
  const engine::WaitUntil appOpenOrTimeOut([self] {
    return !self || self->timeFinished || self->IsAppOpenAvailable(self->Appopen_Type.Main_Ad);
  });
  co_await appOpenOrTimeOut;
  co_await engine::WaitForSeconds(1.0f);
  // Tested again because the time can run out during the 1 s pause: an ad ready at 10 s is shown
  // at 11 s, one ready at 14.5 s is not shown.
  if (!timeFinished) Show_AppOpen(Appopen_Type.Main_Ad);
  co_await engine::WaitForSeconds(1.0f);
  // Only waits for an interstitial to be ready; showing it is left to others.
  const engine::WaitUntil interstitialOrTimeOut(
      [self] { return !self || self->timeFinished || self->Check_Any_Interstitial_Available(); });
  co_await interstitialOrTimeOut;
}

// --- The resume guard ---

void AdsManager::FullScreenAdUp() {
  // A new ad cancels what an earlier one left behind, both the wait for its resume and, through
  // the new generation, a clear already under way.
  app_state_change_check = true;
  guardAwaitsResume_ = false;
  ++guardGeneration_;
}

void AdsManager::FullScreenAdGone() {
  // The guard may be down already, for instance when a show failed before any ad came up.
  if (!app_state_change_check) return;
  // The app is still away while the ad goes: the resume to come is the ad's own.
  if (engine::Application::isPaused()) {
    guardAwaitsResume_ = true;
    return;
  }
  // The app is in front, so no resume of the ad's own is still to come and the guard can drop at
  // once.
  app_state_change_check = false;
}

void AdsManager::OnApplicationPause(bool paused) {
  if (paused || !guardAwaitsResume_) return;
  // Reset before the routine starts, so one closed ad leads to one clear, however many resumes
  // follow.
  guardAwaitsResume_ = false;
  // The routine gets the generation of now. If it is 4 and another ad comes up before the frame
  // ends, the count is 5, the two differ and the guard stays up.
  StartCoroutine(ClearResumeGuardAtFrameEnd(guardGeneration_));
}

engine::Routine AdsManager::ClearResumeGuardAtFrameEnd(uint64_t generation) {
  // Every resume hook of this frame still sees the guard.
  co_await engine::WaitForEndOfFrame();
  // An ad that came up meanwhile keeps it.
  if (generation == guardGeneration_) app_state_change_check = false;
}

}  // namespace Mirthwood::Monetization
