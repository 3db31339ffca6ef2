#pragma once

#include <functional>
#include <optional>

#include "sdk/ads/ConsentRequestParameters.h"
#include "sdk/ads/ConsentStatus.h"
#include "sdk/ads/FormError.h"

namespace sdk::ads {

// The consent SDK's information: the stored status (kept from an earlier run; the default face
// keeps it in the data dir), and its update. Completions are not posted to the main thread (a
// worker thread in the default face).
class ConsentInformation {
 public:
  static ConsentStatus consentStatus();
  // The completion gets no error on success; the status is then the one the update found.
  static void Update(const ConsentRequestParameters& parameters,
                     std::function<void(std::optional<FormError>)> done);
  // After a successful update: whether a consent form can be loaded.
  static bool IsConsentFormAvailable();
  // Consent obtained or not required.
  static bool CanRequestAds();
};

}  // namespace sdk::ads
