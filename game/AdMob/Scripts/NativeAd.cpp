/*
 * Loads, draws, hides and destroys native overlay ads for a list of units, with two separate retry
 * paths. A load by index is retried by the unit itself; a load with a negative index takes the
 * next unit in the rotation, and the controller retries it with a further turn. Both paths count
 * failures, wait by the same back-off and schedule through the AdManager. Delayed steps hold an
 * engine::Ref to the controller, with an index where a unit is meant, and check it again when they
 * run. Caller callbacks for load results and impressions go out through Broadcast.
 */
#include "game/AdMob/Scripts/NativeAd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "game/AdMob/AdManager.h"
#include "game/AdMob/AdRotation.h"

namespace CorvaneAssets::AdMob {
namespace {

using Unit = NativeAd::NativeAdUnit;
using Template = NativeAd::NativeAdTemplate;

// Units live in a vector, so a pointer kept during a load or a wait could dangle once the list
// changes. Delayed steps therefore keep owner and index and look the unit up here, getting null
// when the controller is gone or the list has become too short.
Unit* Resolve(const engine::Ref<NativeAd>& owner, int32_t index) {
  return owner ? owner->UnitAt(index) : nullptr;
}

// Doubles the wait with each failure up to a ceiling: 1 failure gives 2 seconds, 3 give 8, and 6
// or more give 64. Callers raise their counter before the call, so the first wait is 2 seconds,
// not 1.
float BackOffSeconds(int32_t failures) {
  return std::exp2(static_cast<float>(std::min(failures, 6)));
}

// Without a manager the callback is dropped, not run directly.
void Broadcast(NativeAd::Callback callback) {
  if (AdManager* manager = AdManager::Main.get()) manager->BroadcastAdResult(std::move(callback));
}

std::optional<sdk::ads::NativeTemplateTextStyle> TextStyle(const Template::NativeTextStyle& text) {
  if (!text.OverrideText) return std::nullopt;
  return sdk::ads::NativeTemplateTextStyle{text.BackgroundColor, text.TextColor, text.FontSize,
                                           text.Style};
}

}  // namespace

// The template.

sdk::ads::NativeTemplateStyle NativeAd::NativeAdTemplate::TemplateStyle() const {
  sdk::ads::NativeTemplateStyle style;
  style.mainBackgroundColor = _bgColor;
  style.templateId = _size == Size::Small ? sdk::ads::NativeTemplateStyle::kSmallTemplate
                                          : sdk::ads::NativeTemplateStyle::kMediumTemplate;
  style.primaryText = TextStyle(_primaryText);
  style.secondaryText = TextStyle(_secondaryText);
  style.tertiaryText = TextStyle(_tertiaryText);
  style.callToActionText = TextStyle(_callToActionText);
  return style;
}

// The unit.

NativeAd::NativeAdUnit::NativeAdUnit(std::string adUnitID, bool excludeFromAutoplay)
    : _adUnitID(std::move(adUnitID)), _excludeFromAutoplay(excludeFromAutoplay) {}

// A unit starts with no owner and index -1, and Load refuses to work until this has run. The index
// is written at every call, so a unit that has moved within the list gets its new place at the
// next lookup.
void NativeAd::NativeAdUnit::Bind(NativeAd& owner, int32_t index) {
  if (_owner.get() != &owner) _owner = engine::Ref<NativeAd>(&owner);
  _index = index;
}

void NativeAd::NativeAdUnit::LoadNativeAd(bool reload,
                                          const sdk::ads::NativeAdOptions& nativeAdOptions,
                                          Callback onAdRequested, Callback onLoadSuccess,
                                          Callback onLoadFail) {
  Load({reload, nativeAdOptions, std::move(onAdRequested), std::move(onLoadSuccess),
        std::move(onLoadFail)});
}

void NativeAd::NativeAdUnit::Load(const Request& request) {
  AdManager* manager = AdManager::Main.get();
  if (!_owner || !manager) {
    engine::Debug::LogWarning("no AdManager to load the Native unit at index " +
                              std::to_string(_index) + " through");
    return;
  }
  // This comes after the manager check, so a refused load keeps the current ad. Once past it the
  // old ad is gone even if the new request fails, and the unit has nothing to show until a load
  // succeeds.
  ForgetAd();
  const std::string id =
      engine::Application::isDevelopmentBuild() ? std::string(TEST_AD_ID) : _adUnitID;
  const sdk::ads::AdRequest adRequest = manager->GenerateAdRequest(false, request.onAdRequested);
  sdk::ads::NativeOverlayAd::Load(
      id, adRequest, request.options,
      [owner = _owner, index = _index, request](std::shared_ptr<sdk::ads::NativeOverlayAd> ad,
                                                std::optional<sdk::ads::AdError> error) {
        Unit* unit = Resolve(owner, index);
        if (!unit) return;
        // An ad counts only when no error came with it. A result with neither ad nor error is
        // treated as a failure too, logged with an empty reason.
        if (ad && !error) {
          unit->Loaded(std::move(ad), request);
        } else {
          unit->LoadFailed(error, request);
        }
      });
}

void NativeAd::NativeAdUnit::Loaded(std::shared_ptr<sdk::ads::NativeOverlayAd> ad,
                                    const Request& request) {
  // Flag and ad are set before the success callback goes out, so a caller that asks IsAdAvailable
  // from that callback gets true.
  _isNativeLoaded = true;
  engine::Debug::Log("Native ad Loaded.");
  _nativeAd = std::move(ad);
  ResetReloadRequests();
  Broadcast(request.onLoadSuccess);
}

void NativeAd::NativeAdUnit::LoadFailed(const std::optional<sdk::ads::AdError>& error,
                                        const Request& request) {
  engine::Debug::LogWarning("Error Loading Native Ad : " +
                            (error ? error->ToString() : std::string()));
  // True for loads by index, which repeat on the same unit. The rotation passes false, because its
  // own retry is chained into onLoadFail; the unit then just clears its count.
  if (request.reload) {
    Broadcast([owner = _owner, index = _index, request] {
      if (Unit* unit = Resolve(owner, index)) unit->RetryStep(request);
    });
  } else {
    ResetReloadRequests();
  }
  Broadcast(request.onLoadFail);
  _isNativeLoaded = false;
}

void NativeAd::NativeAdUnit::RetryStep(const Request& request) {
  AdManager* manager = AdManager::Main.get();
  if (!manager) return;
  Callback reload = [owner = _owner, index = _index, request] {
    if (Unit* unit = Resolve(owner, index)) unit->Load(request);
  };
  Callback reset = [owner = _owner, index = _index] {
    if (Unit* unit = Resolve(owner, index)) unit->ResetReloadRequests();
  };
  // The counter rises first, so failures in a row wait 2, 4, 8 seconds and so on. The repeated
  // request still has reload set, so another failure leads back here; this code limits the wait,
  // not the number of attempts.
  _adReloadRoutine =
      manager->ReloadAd(BackOffSeconds(++_adRequestsSent), std::move(reload), std::move(reset));
}

void NativeAd::NativeAdUnit::ResetReloadRequests() {
  _adRequestsSent = kRetryCounterStart;
  // Reads the routine when the step runs, so a retry armed meanwhile is stopped too.
  Broadcast([owner = _owner, index = _index] {
    Unit* unit = Resolve(owner, index);
    if (unit && AdManager::Main) AdManager::Main->StopReloading(unit->_adReloadRoutine);
  });
}

// Drops the ad but leaves the retry counter and routine alone, which lets Load call it in the
// middle of a retry series. Destroy is called explicitly because _ad() lets others share the
// pointer, so a reset alone need not end the ad.
void NativeAd::NativeAdUnit::ForgetAd() {
  _isNativeLoaded = false;
  if (!_nativeAd) return;
  _nativeAd->Destroy();
  _nativeAd.reset();
}

void NativeAd::NativeAdUnit::ShowNativeAd(const NativeAdTemplate& nativeTemplate,
                                          Callback onViewSuccess) {
  if (!_nativeAd) {
    engine::Debug::LogWarning("Native Ad Not Ready");
    return;
  }
  // Every show adds its own pair and none is taken off: an impression reaches the callback of
  // each show of this ad. A new load drops the ad and its handlers with it.
  _nativeAd->onImpression.AddListener(*_owner, [onViewSuccess = std::move(onViewSuccess)] {
    engine::Debug::Log("Native ad recorded an impression.");
    Broadcast(onViewSuccess);
  });
  _nativeAd->onPaid.AddListener(*_owner, [](const sdk::ads::AdValue&) {
    engine::Debug::Log("Native ad paid an impression.");
  });
  // Drawing comes last so that the handlers are already attached when an impression is recorded.
  // onViewSuccess thus reports an impression, not the call to draw.
  Draw(nativeTemplate);
}

// Picks one of four render calls by which custom pairs are set. A pair is unset only when both
// numbers are 0: a CustomPosition of (0, 10) is used, while (0, 0) falls back to Position, so the
// point (0, 0) cannot be asked for this way. Without a custom size the template is rendered with
// no size given.
void NativeAd::NativeAdUnit::Draw(const NativeAdTemplate& nativeTemplate) {
  const sdk::ads::NativeTemplateStyle style = nativeTemplate.TemplateStyle();
  const Template::Pair& at = nativeTemplate.CustomPosition;
  const Template::Pair& size = nativeTemplate.CustomSize;
  if (size.IsZero()) {
    if (at.IsZero()) {
      _nativeAd->RenderTemplate(style, nativeTemplate.Position);
    } else {
      _nativeAd->RenderTemplate(style, at.x, at.y);
    }
    return;
  }
  const sdk::ads::AdSize adSize(size.x, size.y);
  if (at.IsZero()) {
    _nativeAd->RenderTemplate(style, adSize, nativeTemplate.Position);
  } else {
    _nativeAd->RenderTemplate(style, adSize, at.x, at.y);
  }
}

void NativeAd::NativeAdUnit::ToggleNativeAd(bool show) {
  if (!_nativeAd) return;
  if (show) {
    _nativeAd->Show();
  } else {
    _nativeAd->Hide();
  }
}

void NativeAd::NativeAdUnit::DestroyNativeAd(bool stopReloading) {
  if (!_nativeAd) return;
  ForgetAd();
  if (stopReloading) ResetReloadRequests();
}

// The controller.

NativeAd::NativeAdUnit* NativeAd::UnitAt(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(_nativeAdUnits.size())) return nullptr;
  NativeAdUnit& unit = _nativeAdUnits[static_cast<std::size_t>(index)];
  // Binding at every lookup is what gives a unit the owner and index its delayed steps capture, so
  // units should be reached through here before they load.
  unit.Bind(*this, index);
  return &unit;
}

NativeAd::NativeAdUnit* NativeAd::Checked(int32_t index) {
  NativeAdUnit* unit = UnitAt(index);
  if (!unit) engine::Debug::LogWarning("Native Ad: no ad unit at index " + std::to_string(index));
  return unit;
}

void NativeAd::LogIndexed(const char* line, int32_t index, const NativeAdUnit& unit) const {
  // Prints the configured ID, also in development builds, where Load requests TEST_AD_ID instead.
  engine::Debug::Log(std::string(line) + std::to_string(index) + " with ID : " + unit.AdUnitID());
}

int32_t NativeAd::NextUsable(int32_t from) {
  return AdRotation::NextUsable(
      from, static_cast<int32_t>(_nativeAdUnits.size()), [this](int32_t index) {
        return _nativeAdUnits[static_cast<std::size_t>(index)].ExcludeFromAutoplay();
      });
}

// Takes a turn in the rotation: the chosen unit becomes _lastAdIndex and the cursor moves on. With
// three units, choosing 2 starts the next search at (2 + 1) % 3 = 0. An empty list does not reach
// the modulo, since LoadNativeAd returns before calling this.
int32_t NativeAd::AdIDIndex() {
  const int32_t index = NextUsable(_adIDIndex);
  if (index < 0) return -1;
  _lastAdIndex = index;
  _adIDIndex = NextUsable((index + 1) % static_cast<int32_t>(_nativeAdUnits.size()));
  return index;
}

void NativeAd::LoadNativeAd(int32_t adIndex, int32_t optionsIndex, Callback onAdRequested,
                            Callback onLoadSuccess, Callback onLoadFail) {
  if (optionsIndex < 0 || optionsIndex >= static_cast<int32_t>(_nativeAdOptions.size())) {
    engine::Debug::LogWarning("Native Ad: no load options at index " +
                              std::to_string(optionsIndex));
    return;
  }
  // A reference into the list is enough here, as the unit copies the options into its Request
  // before the load begins.
  const sdk::ads::NativeAdOptions& options =
      _nativeAdOptions[static_cast<std::size_t>(optionsIndex)];
  if (adIndex >= 0) {
    NativeAdUnit* unit = Checked(adIndex);
    if (!unit) return;
    LogIndexed("Loading Native Ad at Index : ", adIndex, *unit);
    unit->LoadNativeAd(true, options, std::move(onAdRequested), std::move(onLoadSuccess),
                       std::move(onLoadFail));
    return;
  }
  // The rotation gives up its previous ad before it loads another. _lastAdIndex starts at 0 and
  // loads by index do not change it, so the first automatic load drops an ad that unit 0 may
  // already hold.
  if (NativeAdUnit* last = Checked(_lastAdIndex)) {
    LogIndexed("Destroying Native Ad at Index : ", _lastAdIndex, *last);
    last->ForgetAd();
  }
  // The cursor can lie outside the list, for instance after the list was shortened; the rotation
  // then starts again from 0.
  if (_adIDIndex < 0 || _adIDIndex >= static_cast<int32_t>(_nativeAdUnits.size())) _adIDIndex = 0;
  NativeAdUnit* cursor = Checked(_adIDIndex);
  if (!cursor) return;
  LogIndexed("Loading Native Ad at Index : ", _adIDIndex, *cursor);
  const int32_t index = AdIDIndex();
  if (index < 0) {
    engine::Debug::LogWarning("Native Ad: every ad unit is excluded from the rotation");
    return;
  }
  // Must be built before the next statement, which moves the same callbacks away; the retry needs
  // its own copies.
  Callback retry = RetryStep(optionsIndex, onAdRequested, onLoadSuccess, onLoadFail);
  UnitAt(index)->LoadNativeAd(false, options, std::move(onAdRequested),
                              AdManager::Chain(std::move(onLoadSuccess),
                                               [self = engine::Ref<NativeAd>(this)] {
                                                 if (self) self->ResetReloadRequests();
                                               }),
                              AdManager::Chain(std::move(onLoadFail), std::move(retry)));
}

// The retry keeps the caller's original callbacks, not the chained ones. LoadNativeAd chains its
// own steps onto them afresh at each attempt, so they do not pile up over a long series of
// failures.
NativeAd::Callback NativeAd::RetryStep(int32_t optionsIndex, Callback onAdRequested,
                                       Callback onLoadSuccess, Callback onLoadFail) {
  return
      [self = engine::Ref<NativeAd>(this), optionsIndex, onAdRequested, onLoadSuccess, onLoadFail] {
        AdManager* manager = AdManager::Main.get();
        if (!self || !manager) return;
        Callback reload = [self, optionsIndex, onAdRequested, onLoadSuccess, onLoadFail] {
          // Index -1 takes a new turn in the rotation, so a retry moves on to the next usable unit
          // instead of insisting on the one that failed.
          if (self) self->LoadNativeAd(-1, optionsIndex, onAdRequested, onLoadSuccess, onLoadFail);
        };
        Callback reset = [self] {
          if (self) self->ResetReloadRequests();
        };
        self->_adReloadRoutine = manager->ReloadAd(BackOffSeconds(++self->_adRequestsSent),
                                                   std::move(reload), std::move(reset));
      };
}

void NativeAd::ResetReloadRequests() {
  // This count belongs to the rotation as a whole and runs on across its units; each unit has a
  // separate count and routine for loads by index.
  _adRequestsSent = kRetryCounterStart;
  Broadcast([self = engine::Ref<NativeAd>(this)] {
    if (self && AdManager::Main) AdManager::Main->StopReloading(self->_adReloadRoutine);
  });
}

void NativeAd::LoadNativeAdAuto() {
  // Both short forms use load option 0, so with an empty options list they only log a warning.
  LoadNativeAd(-1, 0);
}

void NativeAd::LoadNativeAdAtIndex(int32_t adIndex) {
  LoadNativeAd(adIndex, 0);
}

void NativeAd::ShowNativeAd(int32_t adIndex, int32_t templateIndex, Callback onViewSuccess) {
  // A negative index means the unit the rotation chose last. If it chose 2 and unit 0 was then
  // loaded by index, a show with -1 still goes to unit 2.
  const int32_t index = adIndex < 0 ? _lastAdIndex : adIndex;
  NativeAdUnit* unit = Checked(index);
  if (!unit) return;
  if (templateIndex < 0 || templateIndex >= static_cast<int32_t>(_nativeAdTemplates.size())) {
    engine::Debug::LogWarning("Native Ad: no template at index " + std::to_string(templateIndex));
    return;
  }
  LogIndexed("Showing Native ad at index : ", index, *unit);
  const NativeAdTemplate copy = _nativeAdTemplates[static_cast<std::size_t>(templateIndex)];
  unit->ShowNativeAd(copy, std::move(onViewSuccess));
}

void NativeAd::ToggleNativeAd(int32_t adIndex, bool show) {
  if (adIndex >= 0) {
    if (NativeAdUnit* unit = Checked(adIndex)) unit->ToggleNativeAd(show);
    return;
  }
  for (int32_t index = 0; index < static_cast<int32_t>(_nativeAdUnits.size()); ++index)
    UnitAt(index)->ToggleNativeAd(show);
}

bool NativeAd::IsAdAvailable(int32_t adIndex) {
  // A negative index has no fallback here: it gives a warning and false.
  const NativeAdUnit* unit = Checked(adIndex);
  return unit && unit->IsAdAvailable();
}

void NativeAd::DestroyNativeAd(int32_t adIndex, bool stopReloading) {
  // Stops the rotation's retry even when adIndex names a single unit.
  if (stopReloading) ResetReloadRequests();
  if (adIndex >= 0) {
    if (NativeAdUnit* unit = Checked(adIndex)) unit->DestroyNativeAd(stopReloading);
    return;
  }
  for (int32_t index = 0; index < static_cast<int32_t>(_nativeAdUnits.size()); ++index)
    UnitAt(index)->DestroyNativeAd(stopReloading);
}

}  // namespace CorvaneAssets::AdMob
