#pragma once

namespace engine {

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  // follow Physics::queriesHitTriggers() (true unless changed)
  Ignore,
  Collide
};

}  // namespace engine
