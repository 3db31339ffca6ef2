/*
 * Stores the control points of a chain of cubic segments, edits them and evaluates points on the
 * curve. Neighbouring segments share an anchor, so segment s begins at index 3s and each further
 * segment costs three points. The editing methods raise the version before they fire the change
 * event, so a listener that reads the version sees the new one.
 */
#include "packages/bezier/BezierPath.h"

#include <algorithm>
#include <string>

#include "engine/platform/Debug.h"

namespace bezier {

using engine::Vector3;

BezierPath::BezierPath()
    : points_{Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 2), Vector3(0, 0, 3)} {}

// Six points leave (6 - 1) % 3 = 2 over, so four are kept, one whole segment; an empty list is
// accepted and stays empty.
BezierPath::BezierPath(std::vector<Vector3> points) : points_(std::move(points)) {
  if (points_.empty() || points_.size() % 3 == 1) return;
  const size_t kept = points_.size() - (points_.size() - 1) % 3;
  engine::Debug::LogWarning("A Bézier path needs 3 points per segment plus one; " +
                            std::to_string(points_.size()) + " given, the last " +
                            std::to_string(points_.size() - kept) + " dropped");
  points_.resize(kept);
}

std::vector<Vector3> BezierPath::StraightThrough(const std::vector<Vector3>& anchors) {
  std::vector<Vector3> points;
  for (size_t i = 0; i < anchors.size(); ++i) {
    if (i > 0) {
      points.push_back(Vector3::LerpUnclamped(anchors[i - 1], anchors[i], 1.0f / 3.0f));
      points.push_back(Vector3::LerpUnclamped(anchors[i - 1], anchors[i], 2.0f / 3.0f));
    }
    points.push_back(anchors[i]);
  }
  return points;
}

Vector3 BezierPath::GetPoint(int index) const {
  if (index < 0 || index >= NumPoints()) {
    engine::Debug::LogWarning("The Bézier path has no point " + std::to_string(index));
    return Vector3::zero();
  }
  return points_[static_cast<size_t>(index)];
}

// The version rises even when the event is suppressed, which lets PathCreator::path() notice a
// silent edit and rebuild on its next call.
void BezierPath::MovePoint(int index, Vector3 position, bool suppressPathModifiedEvent) {
  if (index < 0 || index >= NumPoints()) {
    engine::Debug::LogWarning("The Bézier path has no point " + std::to_string(index));
    return;
  }
  points_[static_cast<size_t>(index)] = position;
  ++version_;
  if (!suppressPathModifiedEvent) NotifyPathModified();
}

// On an empty path this stores just the anchor, so the first segment appears with the second call.
void BezierPath::AddSegment(Vector3 anchor) {
  const Vector3 last = points_.empty() ? anchor : points_.back();
  if (!points_.empty()) {
    points_.push_back(Vector3::LerpUnclamped(last, anchor, 1.0f / 3.0f));
    points_.push_back(Vector3::LerpUnclamped(last, anchor, 2.0f / 3.0f));
  }
  points_.push_back(anchor);
  ++version_;
  NotifyPathModified();
}

std::array<Vector3, 4> BezierPath::GetPointsInSegment(int segment) const {
  // A segment number past either end is taken as the first or last one.
  const int s = std::clamp(segment, 0, std::max(0, NumSegments() - 1));
  return {GetPoint(s * 3), GetPoint(s * 3 + 1), GetPoint(s * 3 + 2), GetPoint(s * 3 + 3)};
}

Vector3 BezierPath::Evaluate(int segment, float t) const {
  const auto [a, b, c, d] = GetPointsInSegment(segment);
  const float u = 1.0f - t;
  return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

}  // namespace bezier
