/*
 * Builds the default initialisation report: two ready adapters with fixed latencies of 12 and 31
 * ms.
 */
#include "sdk/ads/InitializationStatus.h"

namespace sdk::ads {

InitializationStatus InitializationStatus::AllReady() {
  return {{{"sdk.ads.StandInNetwork", AdapterState::Ready, "Ready", 12},
           {"sdk.ads.StandInPartnerNetwork", AdapterState::Ready, "Ready", 31}}};
}

}  // namespace sdk::ads
