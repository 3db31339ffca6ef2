/*
 * Turns paid values and their precision into text.
 */
#include "sdk/ads/AdValue.h"

namespace sdk::ads {

std::string ToString(PrecisionType precision) {
  switch (precision) {
    case PrecisionType::Unknown:
      return "Unknown";
    case PrecisionType::Estimated:
      return "Estimated";
    case PrecisionType::PublisherProvided:
      return "PublisherProvided";
    case PrecisionType::Precise:
      return "Precise";
  }
  // Values outside the enum read the same as Unknown.
  return "Unknown";
}

std::string AdValue::ToString() const {
  // The qualified name is needed because the member ToString hides the free function inside this
  // class.
  return std::to_string(valueMicros) + " micros " + currencyCode + " (" +
         sdk::ads::ToString(precision) + ")";
}

}  // namespace sdk::ads
