/*
 * Scans the list circularly, testing each index at most once.
 */
#include "game/AdMob/AdRotation.h"

namespace CorvaneAssets::AdMob {

int32_t AdRotation::NextUsable(int32_t from, int32_t count, const Excluded& excluded) {
  if (count <= 0) return -1;
  const int32_t start = from < 0 || from >= count ? 0 : from;
  for (int32_t step = 0; step < count; ++step) {
    // With from 2 and count 3, the order is 2, 0, 1.
    const int32_t index = (start + step) % count;
    if (!excluded(index)) return index;
  }
  return -1;
}

}  // namespace CorvaneAssets::AdMob
