/*
 * Works out a rectangle from anchors, pivot and size delta, and where its corners land on the
 * screen. The layout setters go through ChangeLayout, which notes the anchored positions, applies
 * the change and puts the positions back. rect() and Corners() keep their results by write serial,
 * so a layout field changed without Written() would leave them out of date.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Positive when p lies left of the line from a to b, negative when right, zero on it. With a (0,
// 0), b (0, 10) and p (5, 5) it is 0 * 5 - 10 * 5 = -50.
float Cross(Vector2 a, Vector2 b, Vector2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Bit for bit, so a -0 or a NaN counts as a change.
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(sizeof(T) % sizeof(float) == 0, "floats only, no padding");
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

RectTransform* RectTransform::Of(Transform* t) {
  // The role bit, set in the constructor, is what makes the static_cast valid.
  return t && (t->roles() & kRectTransformRole) ? static_cast<RectTransform*>(t) : nullptr;
}

const RectTransform* RectTransform::Of(const Transform* t) {
  return t && (t->roles() & kRectTransformRole) ? static_cast<const RectTransform*>(t) : nullptr;
}

const RectTransform* RectTransform::parentRect() const {
  return Of(parent());
}

// The point the anchored position counts from, in the parent's space: the pivot's share of the way
// between the two anchors. In a 200 x 100 parent with a central pivot, both anchors at (1, 1) give
// (100, 50). Without a parent rectangle it is zero.
Vector2 RectTransform::ReferencePoint() const {
  const RectTransform* p = parentRect();
  if (!p) return Vector2::zero();
  const Rect r = p->rect();
  const Vector2 lo = r.min() + Vector2::Scale(r.size(), anchorMin_);
  const Vector2 hi = r.min() + Vector2::Scale(r.size(), anchorMax_);
  return lo + Vector2::Scale(hi - lo, pivot_);
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3 local = localPosition();
  return Vector2(local.x, local.y) - ReferencePoint();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  const Vector2 target = ReferencePoint() + p;
  const Vector3 local = localPosition();
  if (Vector2(local.x, local.y) == target) return;
  SetLocalPosition({target.x, target.y, local.z});
}

void RectTransform::CollectAnchored(std::vector<std::pair<RectTransform*, Vector2>>& out) {
  out.emplace_back(this, anchoredPosition());
  // A plain transform ends the descent: a rectangle right below it has no parent rectangle, so its
  // layout does not depend on this one.
  for (Transform* child : children())
    if (RectTransform* rt = Of(child)) rt->CollectAnchored(out);
}

void RectTransform::ChangeLayout(const std::function<void()>& change) {
  // Nothing laid out below (a widget being built): only its own anchored position to keep.
  if (std::none_of(children().begin(), children().end(),
                   [](Transform* child) { return Of(child) != nullptr; })) {
    const Vector2 anchored = anchoredPosition();
    change();
    Written();
    SetAnchoredPosition(anchored);
    return;
  }
  // Read before the change, because anchored positions are derived from the reference points it
  // moves. A child pinned at (1, 1) with anchored (-10, -10) in a centred 200 x 100 parent sits at
  // (90, 40); once the parent is 300 wide it is put at (140, 40).
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  CollectAnchored(kept);
  change();
  // Must come before the restore, or rect() could still give the old size to the children's
  // reference points.
  Written();
  for (auto& [rt, anchored] : kept) rt->SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == anchorMin_) return;
  ChangeLayout([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  ChangeLayout([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  ChangeLayout([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  ChangeLayout([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 s) {
  if (s == sizeDelta_) return;
  ChangeLayout([&] { sizeDelta_ = s; });
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one. With size (100, 100), a central
// pivot and anchored (0, 0), setting (-30, -50) is a shift of (20, 0): size (80, 100), anchored
// (10, 0), and offsetMax stays (50, 50).
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 shift = v - offsetMin();
  const Vector2 size = sizeDelta_ - shift;
  const Vector2 anchored = anchoredPosition() + Vector2::Scale(shift, Vector2::one() - pivot_);
  SetSizeDelta(size);
  SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 shift = v - offsetMax();
  const Vector2 size = sizeDelta_ + shift;
  const Vector2 anchored = anchoredPosition() + Vector2::Scale(shift, pivot_);
  SetSizeDelta(size);
  SetAnchoredPosition(anchored);
}

Rect RectTransform::rect() const {
  if (CurrentSince(rectAt_)) return rect_;
  Vector2 size = sizeDelta_;
  // A stretched rectangle adds the span between its anchors: parent width 200, anchors 0 and 1,
  // delta -20 give 180.
  if (const RectTransform* p = parentRect())
    size += Vector2::Scale(p->rect().size(), anchorMax_ - anchorMin_);
  rect_ = Rect(-Vector2::Scale(size, pivot_), size);
  rectAt_ = writeSerial();
  return rect_;
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
  return Corners();
}

RectTransform::CornerInputs RectTransform::CurrentCornerInputs(const Rect& r) const {
  return {parent(), localPosition(), localRotation(), localScale(), r};
}

const std::array<Vector3, 4>& RectTransform::Corners() const {
  if (CurrentSince(cornersAt_)) return corners_;
  const Rect r = rect();
  const CornerInputs inputs = CurrentCornerInputs(r);
  const CornerInputs& kept = cornerInputs_;
  // Equal inputs are enough only if nothing above was written, since the corners are world
  // positions.
  const bool same = ParentsCurrentSince(cornersAt_) && inputs.parent == kept.parent &&
                    SameBits(inputs.position, kept.position) &&
                    SameBits(inputs.rotation, kept.rotation) &&
                    SameBits(inputs.scale, kept.scale) && SameBits(inputs.rect, kept.rect);
  // Renewed after the comparison has read the old stamp, and also when the corners stay, so the
  // next call returns early.
  cornersAt_ = writeSerial();
  if (same) return corners_;
  cornerInputs_ = inputs;
  corners_ = {
      TransformPoint({r.xMin(), r.yMin(), 0.0f}), TransformPoint({r.xMin(), r.yMax(), 0.0f}),
      TransformPoint({r.xMax(), r.yMax(), 0.0f}), TransformPoint({r.xMax(), r.yMin(), 0.0f})};
  const std::array<Vector2, 4> c{Vector2(corners_[0]), Vector2(corners_[1]), Vector2(corners_[2]),
                                 Vector2(corners_[3])};
  screenCorners_ = c;
  // Twice the signed area: a rectangle squashed to a line or a point covers nothing.
  const float area = Cross(c[0], c[1], c[2]) + Cross(c[0], c[2], c[3]);
  flat_ = std::abs(area) < 1e-6f;
  return corners_;
}

Rect RectTransform::screenRect() const {
  const auto corners = worldCorners();
  Vector2 lo(corners[0]), hi(corners[0]);
  for (const Vector3& c : corners) {
    lo = Vector2::Min(lo, Vector2(c));
    hi = Vector2::Max(hi, Vector2(c));
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
  // Called to refresh flat_ and screenCorners_, which are read below.
  Corners();
  if (flat_) return false;
  const std::array<Vector2, 4>& c = screenCorners_;
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    // Inside means no two edges see the point on opposite sides, so the corners may run either way
    // round, as under a mirrored scale.
    const float side = Cross(c[i], c[(i + 1) % 4], p);
    anyPositive |= side > 0.0f;
    anyNegative |= side < 0.0f;
  }
  return !(anyPositive && anyNegative);
}

Vector2 RectTransform::screenPosition() const {
  return Vector2(position());
}

}  // namespace engine
