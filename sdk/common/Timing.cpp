/*
 * Builds waits with negative amounts raised to zero: AfterFrames(-2) equals ThisFrame().
 */
#include "sdk/common/Timing.h"

#include <algorithm>

namespace sdk {

Timing Timing::AfterFrames(int frames) {
  return {Wait::Frames, double(std::max(frames, 0)), false};
}

Timing Timing::AfterSeconds(double seconds) {
  return {Wait::Seconds, std::max(seconds, 0.0), false};
}

}  // namespace sdk
