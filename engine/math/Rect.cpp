/*
 * Point and overlap tests that first sort each pair of edges, so a rect with negative width or
 * height behaves like its positive twin.
 */
#include "engine/math/Rect.h"

#include "engine/math/Mathf.h"

namespace engine {

bool Rect::Contains(Vector2 point) const {
  const float left = Mathf::Min(xMin(), xMax()), right = Mathf::Max(xMin(), xMax());
  const float bottom = Mathf::Min(yMin(), yMax()), top = Mathf::Max(yMin(), yMax());
  // Half-open on both axes: a rect of zero width or height contains no point, not even its own
  // corner.
  return point.x >= left && point.x < right && point.y >= bottom && point.y < top;
}

bool Rect::Overlaps(const Rect& other) const {
  const float left = Mathf::Min(xMin(), xMax()), right = Mathf::Max(xMin(), xMax());
  const float bottom = Mathf::Min(yMin(), yMax()), top = Mathf::Max(yMin(), yMax());
  const float otherLeft = Mathf::Min(other.xMin(), other.xMax());
  const float otherRight = Mathf::Max(other.xMin(), other.xMax());
  const float otherBottom = Mathf::Min(other.yMin(), other.yMax());
  const float otherTop = Mathf::Max(other.yMin(), other.yMax());
  // Strict comparisons: spans 0..2 and 2..4 fail because otherLeft < right is 2 < 2.
  return otherRight > left && otherLeft < right && otherTop > bottom && otherBottom < top;
}

}  // namespace engine
