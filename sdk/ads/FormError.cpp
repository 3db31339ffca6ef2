/*
 * Formats a consent error's code and message as one text.
 */
#include "sdk/ads/FormError.h"

namespace sdk::ads {

std::string FormError::ToString() const {
  return "Consent error " + std::to_string(code) + ": " + message;
}

}  // namespace sdk::ads
