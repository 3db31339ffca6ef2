#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace bezier {

// The control points of a chain of cubic Bézier segments: anchor, control, control, anchor,
// control, control, anchor ... (3 points per segment plus one). Points are in the space of the
// path component that owns the path.
class BezierPath {
 public:
  // One straight segment from the origin, 3 units along +z.
  BezierPath();
  // Points as above; a count that is not 3k + 1 warns and drops the points of the last,
  // incomplete segment.
  explicit BezierPath(std::vector<engine::Vector3> points);
  BezierPath(const BezierPath&) = delete;
  BezierPath& operator=(const BezierPath&) = delete;

  // The points of straight segments through the anchors (controls at the thirds).
  static std::vector<engine::Vector3> StraightThrough(const std::vector<engine::Vector3>& anchors);

  int NumPoints() const { return static_cast<int>(points_.size()); }
  int NumSegments() const { return (NumPoints() - 1) / 3; }
  // Zero (with a warning) for an index past the end.
  engine::Vector3 GetPoint(int index) const;
  // Raises `changed` unless told not to; an index past the end only warns.
  void MovePoint(int index, engine::Vector3 position, bool suppressPathModifiedEvent = false);
  // Appends a straight segment to a new anchor.
  void AddSegment(engine::Vector3 anchor);
  std::array<engine::Vector3, 4> GetPointsInSegment(int segment) const;
  // A point of a segment at t in [0, 1].
  engine::Vector3 Evaluate(int segment, float t) const;

  // Raises `changed` (for a change made with the event suppressed).
  void NotifyPathModified() { changed.Invoke(); }
  // Counts every change, notified or not, so a stale evaluation can be told apart.
  uint64_t version() const { return version_; }

  engine::Event<> changed;

 private:
  std::vector<engine::Vector3> points_;
  uint64_t version_ = 0;
};

}  // namespace bezier
