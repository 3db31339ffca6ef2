#pragma once

#include <optional>
#include <string>

namespace sdk::ads {

// The consent SDK's four states.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// "Unknown", "NotRequired", "Required", "Obtained".
std::string ToString(ConsentStatus status);
std::optional<ConsentStatus> ParseConsentStatus(const std::string& text);

}  // namespace sdk::ads
