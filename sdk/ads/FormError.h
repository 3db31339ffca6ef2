/*
 * Carries a consent error as a numeric code and a message, with factories for the three kinds that
 * have a fixed text.
 */
#pragma once

#include <string>

namespace sdk::ads {

// An error of the consent SDK.
struct FormError {
  static constexpr int kInternalError = 1;
  static constexpr int kNetworkError = 2;
  static constexpr int kNoFormAvailable = 3;
  static constexpr int kFormAlreadyShown = 4;

  // An error built without a code counts as internal, with an empty message.
  int code = kInternalError;
  std::string message;

  static FormError NetworkError() { return {kNetworkError, "Network error."}; }
  static FormError NoFormAvailable() { return {kNoFormAvailable, "No consent form is available."}; }
  static FormError AlreadyShown() {
    return {kFormAlreadyShown, "The form has already been shown."};
  }

  // "Consent error 2: Network error."
  std::string ToString() const;
};

}  // namespace sdk::ads
