/*
 * Holds the fog switch in one atomic, so threads can read and set it without a lock.
 */
#include "engine/platform/RenderSettings.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<bool> fogOn{true};

}  // namespace

bool RenderSettings::fog() {
  return fogOn;
}
void RenderSettings::SetFog(bool fog) {
  fogOn = fog;
}
void RenderSettings::Reset() {
  fogOn = true;
}

}  // namespace engine
