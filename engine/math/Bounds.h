#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box. Faces count as inside: touching boxes intersect, with zero overlap volume.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  void SetSize(Vector3 size) { extents = size * 0.5f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 min, Vector3 max);
  constexpr float Volume() const { return 8.0f * extents.x * extents.y * extents.z; }

  bool Contains(Vector3 point) const;
  bool Intersects(const Bounds& other) const;
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
  // Grows the size by amount on every axis (each face moves out by amount / 2).
  void Expand(float amount);
  void Expand(Vector3 amount);
  // The point itself when inside.
  Vector3 ClosestPoint(Vector3 point) const;
  float SqrDistance(Vector3 point) const;
};

// Volume of the intersection box; 0 when the boxes are apart or only touch.
float OverlapVolume(const Bounds& a, const Bounds& b);

bool operator==(const Bounds& a, const Bounds& b);
inline bool operator!=(const Bounds& a, const Bounds& b) {
  return !(a == b);
}

}  // namespace engine
