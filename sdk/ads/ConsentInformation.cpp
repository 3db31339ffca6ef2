/*
 * Runs consent updates and answers from ConsentState whether a form can be loaded and ads may be
 * requested. Update schedules its result and, on success, stores the status that Found picks and
 * marks the state as updated, which form availability depends on.
 */
#include "sdk/ads/ConsentInformation.h"

#include "engine/platform/Settings.h"
#include "sdk/ads/ConsentState.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"

namespace sdk::ads {
namespace {

constexpr const char* kSdk = "consent";

// What a successful update finds.
ConsentStatus Found(ConsentState& s) {
  std::optional<ConsentStatus> scripted;
  {
    std::lock_guard lock(s.mutex);
    scripted = s.statusAfterUpdate;
  }
  // A status set by the test wins in both faces. In the default face, consent already obtained is
  // kept even if "consent.required" is true, so the player isn't asked again.
  if (scripted) return *scripted;
  if (!StandIns::defaultFace()) return ConsentStatus::NotRequired;
  if (s.Status() == ConsentStatus::Obtained) return ConsentStatus::Obtained;
  return engine::Settings::GetBool("consent.required", false) ? ConsentStatus::Required
                                                              : ConsentStatus::NotRequired;
}

}  // namespace

ConsentStatus ConsentInformation::consentStatus() {
  return ConsentState::Get().Status();
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> done) {
  ConsentState& s = ConsentState::Get();
  Journal::Record(kSdk, "Update",
                  std::string("under age of consent: ") +
                      (parameters.tagForUnderAgeOfConsent ? "true" : "false"));
  std::optional<Reply<std::optional<FormError>>> reply = s.update.Take();
  if (reply && !reply->answers) {
    Journal::Record(kSdk, "Update", "no answer");
    return;
  }
  const Timing timing = reply ? reply->timing : Timing::Worker();
  std::optional<FormError> error = reply ? reply->value : std::nullopt;
  Dispatcher::Schedule(timing, [error, done = std::move(done)] {
    ConsentState& state = ConsentState::Get();
    // A failed update leaves the status and the updated flag alone, so what an earlier success
    // found still holds. Found runs when the result is due, so a status set by the test during the
    // wait still counts.
    if (!error) {
      ConsentStatus status = Found(state);
      state.SetStatus(status);
      std::lock_guard lock(state.mutex);
      // Set after the status, so whoever sees the flag does not meet the status from before the
      // update.
      state.updated = true;
    }
    Journal::Record(kSdk, "Updated", error ? error->ToString() : ToString(state.Status()));
    if (done) done(error);
  });
}

bool ConsentInformation::IsConsentFormAvailable() {
  ConsentState& s = ConsentState::Get();
  const ConsentStatus status = s.Status();
  std::lock_guard lock(s.mutex);
  // Comes before the test's own setting, so even SetFormAvailable(true) yields no form until an
  // update has succeeded.
  if (!s.updated) return false;
  if (s.formAvailable) return *s.formAvailable;
  return StandIns::defaultFace() ? status == ConsentStatus::Required : true;
}

bool ConsentInformation::CanRequestAds() {
  // Unknown and Required both refuse. The updated flag plays no part, so a status of Obtained is
  // enough even before an update.
  const ConsentStatus status = consentStatus();
  return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

}  // namespace sdk::ads
