/*
 * Joins an error's code, message and domain into one string.
 */
#include "sdk/ads/AdError.h"

namespace sdk::ads {

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

}  // namespace sdk::ads
