#pragma once

#include <string>

namespace sdk::ads {

// A load or show error of the ads SDK.
struct AdError {
  static constexpr int kInternalError = 0;
  static constexpr int kInvalidRequest = 1;
  static constexpr int kNetworkError = 2;
  static constexpr int kNoFill = 3;
  static constexpr int kAdAlreadyShown = 4;
  static constexpr int kAdNotReady = 5;

  int code = kInternalError;
  std::string message;
  std::string domain = "sdk.ads";

  static AdError NoFill() { return {kNoFill, "No fill.", "sdk.ads"}; }
  static AdError NetworkError() { return {kNetworkError, "Network error.", "sdk.ads"}; }
  static AdError AlreadyShown() {
    return {kAdAlreadyShown, "The ad has already been shown.", "sdk.ads"};
  }
  static AdError NotReady() { return {kAdNotReady, "The ad is not ready to be shown.", "sdk.ads"}; }

  // "Code: 3, Message: No fill., Domain: sdk.ads"
  std::string ToString() const;
};

}  // namespace sdk::ads
