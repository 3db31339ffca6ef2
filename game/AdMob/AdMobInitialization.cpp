/*
 * Runs the consent step and the SDK start as two chains that meet in one shared flag.
 * CheckGDPRConsent updates the consent information, then loads and shows a form if one is
 * required; whichever branch ends that chain sets the flag. The coroutine begun in Start waits for
 * the flag before it initialises the SDK, so it keeps waiting until Init or CheckGDPRConsent has
 * been called. Once the SDK reports back, the stored callback runs first, then the delayed events
 * are started on the main thread.
 */
#include "game/AdMob/AdMobInitialization.h"

#include <atomic>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"
#include "sdk/ads/ConsentForm.h"
#include "sdk/ads/ConsentInformation.h"
#include "sdk/ads/ConsentRequestParameters.h"
#include "sdk/ads/InitializationStatus.h"
#include "sdk/ads/MobileAds.h"

namespace CorvaneAssets::AdMob {

// Shared with the SDK completions, which may outlive the component.
struct AdMobInitialization::State {
  std::atomic<bool> concluded{false};
};

namespace {

using State = AdMobInitialization::State;
using sdk::ads::ConsentForm;
using sdk::ads::ConsentInformation;
using sdk::ads::FormError;
using sdk::ads::MobileAds;

// Each way out of the consent chain has to end here, failures included, or Initialization never
// gets past its wait.
void Conclude(State& state) {
  state.concluded = true;
}

void SetTimeScaleOnMain(float scale) {
  MobileAds::PostToMainThread([scale] { engine::Time::SetTimeScale(scale); });
}

void OnFormLoaded(const std::shared_ptr<State>& state, std::shared_ptr<ConsentForm> form,
                  const std::optional<FormError>& error) {
  // A null form without an error counts as a failure too; it is logged as an empty warning.
  if (error || !form) {
    engine::Debug::LogWarning(error ? error->message : "");
    return Conclude(*state);
  }
  engine::Debug::Log("Consent Form Loaded Successfully! Showing Consent Form...");
  // Game time stands still while the player reads the form.
  SetTimeScaleOnMain(0.0f);
  // The form rides along in its own dismissal so it stays alive while it is on screen.
  form->Show([state, form](std::optional<FormError> dismissError) {
    // Comes before the error check, so game time resumes whether the form closed normally or with
    // an error.
    SetTimeScaleOnMain(1.0f);
    if (dismissError) {
      engine::Debug::LogWarning(dismissError->message);
    } else {
      engine::Debug::Log("Consent Gathered Successfully!");
    }
    Conclude(*state);
  });
}

void OnConsentInfoUpdated(const std::shared_ptr<State>& state,
                          const std::optional<FormError>& error) {
  if (error) {
    engine::Debug::LogWarning(error->ToString());
    return Conclude(*state);
  }
  // Only Required leads on to a form; with another status the consent step ends here and the SDK
  // may start.
  if (ConsentInformation::consentStatus() != sdk::ads::ConsentStatus::Required)
    return Conclude(*state);
  engine::Debug::Log("Checking Consent Form Availability...");
  if (!ConsentInformation::IsConsentFormAvailable()) {
    engine::Debug::LogWarning("Consent Form Not Available");
    return Conclude(*state);
  }
  engine::Debug::Log("Consent Form Available! Loading Consent Form...");
  ConsentForm::Load([state](std::shared_ptr<ConsentForm> form, std::optional<FormError> e) {
    OnFormLoaded(state, std::move(form), e);
  });
}

void LogAdapters(const sdk::ads::InitializationStatus& status) {
  for (const auto& adapter : status.adapters) {
    if (adapter.state == sdk::ads::AdapterState::Ready) {
      engine::Debug::Log("Adapter : " + adapter.name + " Initialized Successfully");
    } else {
      engine::Debug::LogWarning("Adapter : " + adapter.name + " Failed to Initialize");
    }
  }
}

}  // namespace

AdMobInitialization::AdMobInitialization() : _state(std::make_shared<State>()) {}

bool AdMobInitialization::_gdprConcluded() const {
  return _state->concluded;
}

void AdMobInitialization::CheckGDPRConsent() {
  engine::Debug::Log("Updating GDPR Consent Information...");
  engine::Debug::Log("GDPR Consent Status : " +
                     sdk::ads::ToString(ConsentInformation::consentStatus()));
  sdk::ads::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  ConsentInformation::Update(parameters, [state = _state](std::optional<FormError> error) {
    OnConsentInfoUpdated(state, error);
  });
}

void AdMobInitialization::Init(std::function<void()> callback) {
  _initializationCallback = std::move(callback);
  CheckGDPRConsent();
}

void AdMobInitialization::Start() {
  StartCoroutine(Initialization());
}

engine::Routine AdMobInitialization::Initialization() {
  const std::shared_ptr<State> state = _state;
  const engine::WaitUntil concluded([state] { return state->concluded.load(); });
  co_await concluded;
  engine::Debug::Log("Initializing Admob...");
  const engine::Ref<AdMobInitialization> self(this);
  // The callback is copied into the completion here, so replacing _initializationCallback after
  // this call has no effect.
  MobileAds::Initialize(
      [callback = _initializationCallback, self](const sdk::ads::InitializationStatus& status) {
        engine::Debug::Log("AdMob Initialized Successfully!");
        LogAdapters(status);
        if (callback) callback();
        MobileAds::PostToMainThread([self] {
          // The component may be gone by the time this posted task runs, so the handle is tested
          // here, on the main thread.
          if (self) self->StartCoroutine(self->OnInitializedEvents());
        });
      });
}

engine::Routine AdMobInitialization::OnInitializedEvents() {
  for (std::size_t i = 0; i < _onInitializedEvents.size(); ++i) {
    // The waits add up: delays of 2 and 3 fire their events 2 and 5 seconds after the routine
    // starts.
    co_await engine::WaitForSeconds(_onInitializedEvents[i].Delay);
    // The list may have shrunk during the wait, so the index is checked again before use.
    if (i < _onInitializedEvents.size()) _onInitializedEvents[i].Action.Invoke();
  }
}

}  // namespace CorvaneAssets::AdMob
