#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace touchaxis {

// The named axes that on-screen controls publish, and the package's per-frame event.
//
// An axis is readable here while a component publishes it (see Axis). Several controls may
// publish distinct names; when several publish the same name, the value farthest from 0 wins.
class AxisRegistry {
 public:
  // The published value, 0 when nobody publishes the name.
  static float Get(const std::string& name);
  static bool IsPublished(const std::string& name);

  // Raised once every frame, in the input phase after the touches have reached their
  // controls and before Update. Add listeners with their owner component.
  static engine::Event<>& OnUpdate();

 private:
  friend class Axis;
  static uint64_t Publish(const std::string& name, const engine::Object& owner, float value);
  static void Set(uint64_t token, float value);
  static void Unpublish(uint64_t token);
  static bool IsLive(uint64_t token);
  static void EnsureInstalled();
};

}  // namespace touchaxis
