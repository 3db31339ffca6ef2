/*
 * Keeps a polyline together with the running distance to each vertex, so that a place on it can be
 * found by its share of the length. A query by distance is turned into a time, Wrap brings that
 * into 0 to 1, and Locate finds the segment and the share of it, from which the callers blend a
 * point or take a direction. The two vectors must grow and empty together, since one index serves
 * both.
 */
#include "packages/bezier/VertexPath.h"

#include <algorithm>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"

namespace bezier {

using engine::Vector3;

VertexPath::VertexPath(std::vector<Vector3> vertices) : vertices_(std::move(vertices)) {
  float distance = 0.0f;
  for (size_t i = 0; i < vertices_.size(); ++i) {
    if (i > 0) distance += Vector3::Distance(vertices_[i - 1], vertices_[i]);
    distances_.push_back(distance);
  }
}

void VertexPath::Clear() {
  vertices_.clear();
  distances_.clear();
}

void VertexPath::Add(Vector3 vertex) {
  const float distance =
      vertices_.empty() ? 0.0f : distances_.back() + Vector3::Distance(vertices_.back(), vertex);
  vertices_.push_back(vertex);
  distances_.push_back(distance);
}

Vector3 VertexPath::GetPoint(int index) const {
  if (index < 0 || index >= NumPoints()) {
    engine::Debug::LogWarning("The vertex path has no point " + std::to_string(index));
    return Vector3::zero();
  }
  return vertices_[static_cast<size_t>(index)];
}

float VertexPath::Wrap(float time, EndOfPathInstruction end) const {
  switch (end) {
    case EndOfPathInstruction::Loop: {
      // Whole laps end at the end, not back at the start.
      const float r = engine::Mathf::Repeat(time, 1.0f);
      // Repeat gives 0 for a time of 2, which becomes 1 here; a time of exactly 0 stays at the
      // start.
      return r == 0.0f && time > 0.0f ? 1.0f : r;
    }
    case EndOfPathInstruction::Reverse:
      return engine::Mathf::PingPong(time, 1.0f);
    case EndOfPathInstruction::Stop:
      return engine::Mathf::Clamp01(time);
  }
  return engine::Mathf::Clamp01(time);
}

size_t VertexPath::Locate(float time, float& fraction) const {
  fraction = 0.0f;
  if (vertices_.size() < 2) return 0;
  const float target = time * length();
  // The first vertex strictly past the target closes the segment. With distances 0, 3, 7 and a
  // time of 0.5 the target is 3.5, so i is 1 and the fraction is 0.5 / 4 = 0.125.
  auto above = std::upper_bound(distances_.begin(), distances_.end(), target);
  // At the full length no vertex lies past the target, so the answer is the far end of the last
  // segment, which keeps i + 1 a valid index.
  if (above == distances_.end()) {
    fraction = 1.0f;
    return vertices_.size() - 2;
  }
  const size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(above - distances_.begin() - 1, 0));
  const float span = distances_[i + 1] - distances_[i];
  fraction = span > 0.0f ? (target - distances_[i]) / span : 0.0f;
  return i;
}

Vector3 VertexPath::GetPointAtTime(float time, EndOfPathInstruction end) const {
  if (vertices_.empty()) return Vector3::zero();
  float fraction = 0.0f;
  const size_t i = Locate(Wrap(time, end), fraction);
  // A lone vertex has no i + 1 to blend with.
  if (vertices_.size() < 2) return vertices_[0];
  return Vector3::LerpUnclamped(vertices_[i], vertices_[i + 1], fraction);
}

Vector3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  return GetPointAtTime(length() > 0.0f ? distance / length() : 0.0f, end);
}

Vector3 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  if (vertices_.size() < 2) return Vector3::forward();
  float fraction = 0.0f;
  const size_t i = Locate(Wrap(length() > 0.0f ? distance / length() : 0.0f, end), fraction);
  const Vector3 d = vertices_[i + 1] - vertices_[i];
  return d.sqrMagnitude() > 0.0f ? d.normalized() : Vector3::forward();
}

}  // namespace bezier
