#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vector3.h"

namespace bezier {

// What a query past either end of the path does.
enum class EndOfPathInstruction { Loop, Reverse, Stop };

// A Bézier path evaluated into a polyline in world space, measured along its length. Times are
// shares of the length: 0 at the start, 1 at the end.
class VertexPath {
 public:
  VertexPath() = default;
  explicit VertexPath(std::vector<engine::Vector3> vertices);

  // Built again in place, a vertex at a time, keeping its room (a bent path is rebuilt each
  // frame).
  void Clear();
  void Add(engine::Vector3 vertex);

  int NumPoints() const { return static_cast<int>(vertices_.size()); }
  // Zero (with a warning) for an index past the end.
  engine::Vector3 GetPoint(int index) const;
  float length() const { return distances_.empty() ? 0.0f : distances_.back(); }

  engine::Vector3 GetPointAtDistance(float distance,
                                     EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  engine::Vector3 GetPointAtTime(float time,
                                 EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Unit direction of travel there.
  engine::Vector3 GetDirectionAtDistance(
      float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

 private:
  float Wrap(float time, EndOfPathInstruction end) const;
  // The vertex before `time` and the share of the way to the next.
  size_t Locate(float time, float& fraction) const;

  std::vector<engine::Vector3> vertices_;
  std::vector<float> distances_;  // along the path, one per vertex
};

}  // namespace bezier
