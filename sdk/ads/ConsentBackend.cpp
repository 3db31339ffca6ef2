#include "sdk/ads/ConsentBackend.h"

#include "sdk/ads/ConsentState.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"

namespace sdk::ads {
namespace {

void Close(ConsentStatus statusAfter, std::optional<FormError> error, Timing timing) {
  ConsentState& s = ConsentState::Get();
  std::shared_ptr<ConsentForm> form;
  {
    std::lock_guard lock(s.mutex);
    // The form is chosen now, not when the timing is due, and the copied pointer keeps it alive
    // until then. With no form on screen the call leaves only a journal entry.
    form = s.showing;
  }
  if (!form) {
    Journal::Record("consent", "DismissForm", "no form on screen");
    return;
  }
  Dispatcher::Schedule(timing, [form, statusAfter, error] {
    ConsentState::Get().Dismiss(form, statusAfter, error);
  });
}

}  // namespace

void ConsentBackend::SetStoredStatus(ConsentStatus status) {
  ConsentState& s = ConsentState::Get();
  std::lock_guard lock(s.mutex);
  // The status and the read flag change under one lock, so no other holder of the lock sees one
  // without the other.
  s.stored = status;
  s.readFromDisk = true;
}

void ConsentBackend::SetStatusAfterUpdate(ConsentStatus status) {
  ConsentState& s = ConsentState::Get();
  std::lock_guard lock(s.mutex);
  s.statusAfterUpdate = status;
}

Script<std::optional<FormError>>& ConsentBackend::Update() {
  return ConsentState::Get().update;
}

void ConsentBackend::SetFormAvailable(bool available) {
  ConsentState& s = ConsentState::Get();
  std::lock_guard lock(s.mutex);
  s.formAvailable = available;
}

Script<std::optional<FormError>>& ConsentBackend::FormLoad() {
  return ConsentState::Get().formLoad;
}

bool ConsentBackend::FormShowing() {
  ConsentState& s = ConsentState::Get();
  std::lock_guard lock(s.mutex);
  return s.showing != nullptr;
}

void ConsentBackend::DismissForm(ConsentStatus statusAfter, Timing timing) {
  Close(statusAfter, std::nullopt, timing);
}

void ConsentBackend::DismissFormWithError(FormError error, Timing timing) {
  Close(ConsentStatus::Unknown, std::move(error), timing);
}

}  // namespace sdk::ads
