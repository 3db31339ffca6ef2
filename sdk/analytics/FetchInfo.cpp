/*
 * Turns a fetch status into the text that RemoteConfig journals when a fetch ends.
 */
#include "sdk/analytics/FetchInfo.h"

namespace sdk::analytics {

std::string ToString(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::NoFetchYet:
      return "NoFetchYet";
    case LastFetchStatus::Success:
      return "Success";
    case LastFetchStatus::Failure:
      return "Failure";
    case LastFetchStatus::Pending:
      return "Pending";
    case LastFetchStatus::Throttled:
      return "Throttled";
  }
  // Only a cast number that matches no enumerator gets this far.
  return "Unknown";
}

}  // namespace sdk::analytics
