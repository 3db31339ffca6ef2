/*
 * Loads consent forms and puts them on screen by storing the form and its callback in
 * ConsentState. A form leaves the screen through ConsentState's Dismiss, called by a timer here or
 * by ConsentBackend.
 */
#include "sdk/ads/ConsentForm.h"

#include "engine/platform/Settings.h"
#include "sdk/ads/ConsentInformation.h"
#include "sdk/ads/ConsentState.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"

namespace sdk::ads {
namespace {

constexpr const char* kSdk = "consent";

}  // namespace

void ConsentForm::Load(LoadCallback done) {
  ConsentState& s = ConsentState::Get();
  Journal::Record(kSdk, "LoadForm");
  std::optional<Reply<std::optional<FormError>>> reply = s.formLoad.Take();
  // A missing reply and a reply that doesn't answer differ: the first means success on the worker
  // timing, the second ends here and done never runs.
  if (reply && !reply->answers) {
    Journal::Record(kSdk, "LoadForm", "no answer");
    return;
  }
  const Timing timing = reply ? reply->timing : Timing::Worker();
  std::optional<FormError> error = reply ? reply->value : std::nullopt;
  // Checked at the call, not when the result is due. Even a scripted success turns into
  // NoFormAvailable if no update has succeeded yet, while a scripted error is kept.
  if (!error && !ConsentInformation::IsConsentFormAvailable()) error = FormError::NoFormAvailable();
  Dispatcher::Schedule(timing, [error, done = std::move(done)] {
    Journal::Record(kSdk, "FormLoaded", error ? error->ToString() : "form");
    if (!done) return;
    if (error) {
      done(nullptr, error);
    } else {
      done(std::make_shared<ConsentForm>(), std::nullopt);
    }
  });
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed) {
  ConsentState& s = ConsentState::Get();
  Journal::Record(kSdk, "ShowForm");
  auto self = weak_from_this().lock();
  // The exchange reads and sets the flag in one step, so of two simultaneous calls only one shows
  // the form and the other gets AlreadyShown in the next frame.
  if (!self || shown_.exchange(true)) {
    Dispatcher::Schedule(Timing::NextFrame(), [onDismissed = std::move(onDismissed)] {
      Journal::Record(kSdk, "Dismissed", FormError::AlreadyShown().ToString());
      if (onDismissed) onDismissed(FormError::AlreadyShown());
    });
    return;
  }
  {
    std::lock_guard lock(s.mutex);
    s.showing = self;
    s.onDismissed = std::move(onDismissed);
  }
  // In the scripted face the form now waits for ConsentBackend to dismiss it.
  if (!StandIns::defaultFace()) return;
  const double seconds = engine::Settings::GetNumber("consent.formSeconds", 2.0);
  Dispatcher::Schedule(Timing::AfterSeconds(seconds).OnWorker(), [self] {
    ConsentState::Get().Dismiss(self, ConsentStatus::Obtained, std::nullopt);
  });
}

}  // namespace sdk::ads
