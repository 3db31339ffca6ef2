#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// A 2-D rectangle from its minimum corner (x, y) and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height)
      : x(x), y(y), width(width), height(height) {}
  constexpr Rect(Vector2 position, Vector2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  void SetPosition(Vector2 p) { x = p.x, y = p.y; }
  void SetSize(Vector2 s) { width = s.x, height = s.y; }
  void SetCenter(Vector2 c) { x = c.x - width * 0.5f, y = c.y - height * 0.5f; }

  // Min edges inside, max edges outside, so tiled rects never share a point. A rect with a
  // negative size is taken by its corners.
  bool Contains(Vector2 point) const;
  // True when the interiors overlap (edges that only touch do not).
  bool Overlaps(const Rect& other) const;
};

constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
  return !(a == b);
}

}  // namespace engine
