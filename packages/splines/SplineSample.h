#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace splines {

// A point on a spline, in world space.
struct SplineSample {
  engine::Vector3 position;
  engine::Vector3 forward = engine::Vector3::forward();  // unit, towards higher percents
  engine::Vector3 up = engine::Vector3::up();
  double percent = 0.0;

  engine::Quaternion rotation() const { return engine::Quaternion::LookRotation(forward, up); }
};

}  // namespace splines
