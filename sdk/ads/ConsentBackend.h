#pragma once

#include <optional>

#include "sdk/ads/ConsentStatus.h"
#include "sdk/ads/FormError.h"
#include "sdk/common/Script.h"
#include "sdk/common/Timing.h"

namespace sdk::ads {

// The tests' side of the consent stand-in. Scripted face: the stored status starts Unknown, an
// update succeeds in the next frame and finds NotRequired, a form is available and loads in the
// next frame, and a shown form waits for DismissForm. Default face: the status is kept in the
// data dir (kFileName); an update finds Obtained when it was obtained before, else Required when
// the setting "consent.required" is true, else NotRequired; a form exists only when required and
// dismisses itself after "consent.formSeconds" (2 s) with consent obtained. Queued replies come
// first in both faces.
class ConsentBackend {
 public:
  static constexpr const char* kFileName = "consent.json";

  // As if kept from an earlier run.
  static void SetStoredStatus(ConsentStatus status);
  // What the next successful updates find.
  static void SetStatusAfterUpdate(ConsentStatus status);
  // Success (no error) or an error, and when.
  static Script<std::optional<FormError>>& Update();
  static void SetFormAvailable(bool available);
  // A form (no error) or an error, and when.
  static Script<std::optional<FormError>>& FormLoad();

  static bool FormShowing();
  // The player closes the form; consent then has the given status. The dismissal callback runs
  // at the timing.
  static void DismissForm(ConsentStatus statusAfter = ConsentStatus::Obtained,
                          Timing timing = Timing::NextFrame());
  static void DismissFormWithError(FormError error, Timing timing = Timing::NextFrame());
};

}  // namespace sdk::ads
