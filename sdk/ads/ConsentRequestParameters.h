#pragma once

namespace sdk::ads {

// What a consent-information update is asked with.
struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

}  // namespace sdk::ads
