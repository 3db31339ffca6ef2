#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "sdk/ads/ConsentForm.h"
#include "sdk/ads/ConsentStatus.h"
#include "sdk/ads/FormError.h"
#include "sdk/common/Script.h"

namespace sdk::ads {

// Everything the consent stand-in holds; guarded by `mutex` (the scripts guard themselves).
struct ConsentState {
  // Installs the stand-ins and this state's reset step on first use.
  static ConsentState& Get();
  void Clear();

  // The stored status; the default face reads it from the data dir on first use.
  ConsentStatus Status();
  // Stores it (and, in the default face, writes it to the data dir).
  void SetStatus(ConsentStatus status);
  // Ends the form on screen, if it is that one: stores the status unless there is an error, then
  // runs the dismissal callback.
  void Dismiss(const std::shared_ptr<ConsentForm>& form, ConsentStatus statusAfter,
               std::optional<FormError> error);

  Script<std::optional<FormError>> update;
  Script<std::optional<FormError>> formLoad;

  std::mutex mutex;
  ConsentStatus stored = ConsentStatus::Unknown;
  bool readFromDisk = false;
  std::optional<ConsentStatus> statusAfterUpdate;
  std::optional<bool> formAvailable;
  bool updated = false;
  std::shared_ptr<ConsentForm> showing;
  std::function<void(std::optional<FormError>)> onDismissed;
};

}  // namespace sdk::ads
