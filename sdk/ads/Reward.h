#pragma once

#include <string>

namespace sdk::ads {

// What a rewarded ad grants once watched.
struct Reward {
  std::string type;
  double amount = 0.0;

  bool operator==(const Reward&) const = default;
};

}  // namespace sdk::ads
