/*
 * Turns consent statuses into their names and back; ConsentState stores these names on disk, so
 * changing one makes files written with the old name unreadable.
 */
#include "sdk/ads/ConsentStatus.h"

namespace sdk::ads {

std::string ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  return "Unknown";
}

// The match is exact and case-sensitive: "obtained" gives nullopt.
std::optional<ConsentStatus> ParseConsentStatus(const std::string& text) {
  for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired,
                          ConsentStatus::Required, ConsentStatus::Obtained})
    if (ToString(s) == text) return s;
  return std::nullopt;
}

}  // namespace sdk::ads
