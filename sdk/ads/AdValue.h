#pragma once

#include <cstdint>
#include <string>

namespace sdk::ads {

enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };

// "Unknown", "Estimated", "PublisherProvided", "Precise".
std::string ToString(PrecisionType precision);

// What one paid impression earned: micros (millionths) of the currency unit.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode = "USD";
  PrecisionType precision = PrecisionType::Estimated;

  bool operator==(const AdValue&) const = default;
  // "2500 micros USD (Estimated)"
  std::string ToString() const;
};

}  // namespace sdk::ads
