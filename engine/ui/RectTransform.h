#pragma once

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A UI transform: a rectangle laid out inside its parent's rectangle by anchors, pivot,
// anchored position and size delta. Made with GameObject::CreateWith<RectTransform>.
//
// The local position stays the truth, so moves through the plain Transform API (a tween on the
// local position, a reparent) keep working; the anchored position is the pivot's offset from
// the anchor reference point, read back from it. Layout setters keep the anchored positions of
// this rectangle and of every rectangle below it, so a child pinned to a corner stays there
// when its parent grows. A new rect transform starts at its parent's pivot.
//
// Under a screen-space canvas, world x and y are screen pixels (origin bottom left, y up).
class RectTransform : public Transform {
 public:
  RectTransform() { AddRole(kRectTransformRole); }
  // The transform as a rect transform, or null when it is a plain one.
  static RectTransform* Of(Transform* t);
  static const RectTransform* Of(const Transform* t);

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  // Both anchors at one point (pinned) or apart (stretched).
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 s);
  // The lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  // The rectangle in this transform's own space: the pivot at the origin.
  Rect rect() const;
  // Corners in world space: bottom left, top left, top right, bottom right.
  std::array<Vector3, 4> worldCorners() const;
  // The screen-space bounding box of the rectangle, for hit tests and layout checks.
  Rect screenRect() const;
  // True when the point lies on the (possibly rotated) rectangle; edges count as inside, a
  // rectangle of zero area holds nothing.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // The pivot's point on the screen.
  Vector2 screenPosition() const;

 private:
  const RectTransform* parentRect() const;
  Vector2 ReferencePoint() const;
  // Runs a layout change while every anchored position at and below this transform holds.
  void ChangeLayout(const std::function<void()>& change);
  void CollectAnchored(std::vector<std::pair<RectTransform*, Vector2>>& out);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  // Kept while nothing up the chain is written (a layout change counts as a write): hit tests
  // ask for them every frame, and each walks the chain's rectangles and poses.
  mutable uint64_t rectAt_ = 0;
  mutable Rect rect_;
  mutable uint64_t cornersAt_ = 0;
  mutable std::array<Vector3, 4> corners_;
  // What the corners were worked out from besides the chain above: a write of the very same
  // pose (a held wheel is set every frame) leaves them as they were.
  struct CornerInputs {
    const Transform* parent = nullptr;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Rect rect;
  };
  mutable CornerInputs cornerInputs_;
  // The corners on the screen, and whether they enclose no area, for the hit test.
  mutable std::array<Vector2, 4> screenCorners_;
  mutable bool flat_ = true;
  const std::array<Vector3, 4>& Corners() const;
  CornerInputs CurrentCornerInputs(const Rect& r) const;
};

}  // namespace engine
