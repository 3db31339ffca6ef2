#pragma once

#include <cstdint>
#include <functional>

namespace CorvaneAssets::AdMob {

// The step every controller's rotation takes over its unit list: from a place in the list, the
// first unit that automatic loads may use, wrapping from the end to 0.
class AdRotation {
 public:
  using Excluded = std::function<bool(int32_t index)>;

  // The first unit at or after `from` that is not excluded; -1 when the list holds none.
  static int32_t NextUsable(int32_t from, int32_t count, const Excluded& excluded);
};

}  // namespace CorvaneAssets::AdMob
