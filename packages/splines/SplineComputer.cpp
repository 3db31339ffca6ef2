/*
 * Evaluates a linear or smooth curve through its points, converts between percent and travelled
 * distance, and checks triggers over a span. Percent is divided evenly over the segments, not over
 * the length, so distance queries go through a sampled table that Table() refills when it is no
 * longer valid. Points are kept in the spline's own space, and results are converted to world
 * space on the way out.
 */
#include "packages/splines/SplineComputer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"

namespace splines {
namespace {

using engine::Vector3;

// Fine enough that the table's length is within a fraction of a millimetre on level-sized paths.
constexpr int kSamplesPerSegment = 32;

bool SameMatrix(const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
  return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

}  // namespace

void SplineComputer::SetPoints(std::vector<Vector3> points) {
  points_ = std::move(points);
  Invalidate();
}

// The position is stored as given, in the spline's own space, whereas GetPoint returns world
// space.
void SplineComputer::SetPoint(int index, Vector3 position) {
  if (index < 0 || index >= pointCount()) {
    engine::Debug::LogWarning(
        "Spline '" + gameObject().name() + "' has no point " + std::to_string(index), this);
    return;
  }
  points_[static_cast<size_t>(index)] = position;
  Invalidate();
}

Vector3 SplineComputer::GetPoint(int index) const {
  if (index < 0 || index >= pointCount()) {
    engine::Debug::LogWarning(
        "Spline '" + gameObject().name() + "' has no point " + std::to_string(index), this);
    return transform().position();
  }
  return ToWorld(points_[static_cast<size_t>(index)]);
}

void SplineComputer::SetSpace(Space space) {
  space_ = space;
  Invalidate();
}

void SplineComputer::SetType(Type type) {
  type_ = type;
  Invalidate();
}

void SplineComputer::SetClosed(bool closed) {
  closed_ = closed;
  Invalidate();
}

int SplineComputer::segmentCount() const {
  const int n = pointCount();
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

// Past the ends of an open spline the curve is continued straight, so it starts and ends
// exactly on its first and last points.
Vector3 SplineComputer::ControlPoint(int index) const {
  const int n = pointCount();
  // The second modulo brings negative indexes into range: with four points, -1 % 4 is -1, and
  // adding 4 gives 3, the last point.
  if (closed_) return points_[static_cast<size_t>(((index % n) + n) % n)];
  // Mirrors the second point through the first, which needs at least two points; Evaluate ensures
  // that by returning early when there are no segments.
  if (index < 0) return points_[0] * 2.0f - points_[1];
  if (index >= n)
    return points_[static_cast<size_t>(n - 1)] * 2.0f - points_[static_cast<size_t>(n - 2)];
  return points_[static_cast<size_t>(index)];
}

void SplineComputer::EvaluateSegment(int segment, float t, Vector3& position,
                                     Vector3& derivative) const {
  const Vector3 p1 = ControlPoint(segment);
  const Vector3 p2 = ControlPoint(segment + 1);
  if (type_ == Type::Linear) {
    position = Vector3::LerpUnclamped(p1, p2, t);
    derivative = p2 - p1;
    return;
  }
  // A uniform Catmull-Rom curve: p0 and p3 only shape the bend, and the polynomial gives p1 at t =
  // 0 and p2 at t = 1, so neighbouring segments meet.
  const Vector3 p0 = ControlPoint(segment - 1);
  const Vector3 p3 = ControlPoint(segment + 2);
  const Vector3 a = p1 * 2.0f;
  const Vector3 b = p2 - p0;
  const Vector3 c = p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3;
  const Vector3 d = p1 * 3.0f - p0 - p2 * 3.0f + p3;
  position = (a + b * t + c * (t * t) + d * (t * t * t)) * 0.5f;
  derivative = (b + c * (2.0f * t) + d * (3.0f * t * t)) * 0.5f;
}

Vector3 SplineComputer::ToWorld(Vector3 p) const {
  return space_ == Space::Local ? transform().TransformPoint(p) : p;
}

SplineSample SplineComputer::Evaluate(double percent) const {
  SplineSample out;
  out.percent = std::clamp(percent, 0.0, 1.0);
  const bool local = space_ == Space::Local;
  out.up = local ? transform().up() : Vector3::up();
  const int segments = segmentCount();
  if (segments == 0) {
    out.position = pointCount() == 1 ? ToWorld(points_[0]) : transform().position();
    out.forward = local ? transform().forward() : Vector3::forward();
    return out;
  }
  const double x = out.percent * segments;
  // Percent 1 makes x equal to the segment count, and the min keeps it in the last segment with t
  // = 1. With four segments, 0.625 gives x = 2.5, so segment 2 and t = 0.5.
  const int segment = std::min(static_cast<int>(std::floor(x)), segments - 1);
  const float t = static_cast<float>(x - segment);
  Vector3 position;
  Vector3 derivative;
  EvaluateSegment(segment, t, position, derivative);
  out.position = ToWorld(position);
  Vector3 direction = local ? transform().TransformVector(derivative) : derivative;
  // The derivative can vanish, as at t = 0 of a smooth segment whose p0 and p2 coincide, so the
  // line between the segment's ends gives the direction instead.
  if (direction.sqrMagnitude() < 1e-12f)
    direction = ToWorld(ControlPoint(segment + 1)) - ToWorld(ControlPoint(segment));
  out.forward = direction.sqrMagnitude() < 1e-12f ? Vector3::forward() : direction.normalized();
  return out;
}

const std::vector<SplineComputer::Sample>& SplineComputer::Table() const {
  // Moving or scaling the object changes world lengths without a setter being called, so a local
  // spline compares the matrix on each call; world-space points do not depend on it.
  if (space_ == Space::Local) {
    const engine::Matrix4x4 m = transform().localToWorldMatrix();
    if (!SameMatrix(m, tableMatrix_)) tableValid_ = false;
    tableMatrix_ = m;
  }
  if (tableValid_) return table_;
  table_.clear();
  table_.push_back({0.0, 0.0f});
  const int total = segmentCount() * kSamplesPerSegment;
  Vector3 previous = Evaluate(0.0).position;
  float distance = 0.0f;
  for (int k = 1; k <= total; ++k) {
    const double percent = static_cast<double>(k) / total;
    const Vector3 position = Evaluate(percent).position;
    distance += Vector3::Distance(previous, position);
    previous = position;
    table_.push_back({percent, distance});
  }
  tableValid_ = true;
  return table_;
}

float SplineComputer::DistanceAtPercent(double percent) const {
  const std::vector<Sample>& table = Table();
  if (table.size() < 2) return 0.0f;
  // Rows are evenly spaced in percent, so the row is computed, not searched: three segments make
  // 97 rows, and percent 0.5 gives x = 48.
  const double x = std::clamp(percent, 0.0, 1.0) * static_cast<double>(table.size() - 1);
  const size_t i = std::min(static_cast<size_t>(x), table.size() - 2);
  const float f = static_cast<float>(x - static_cast<double>(i));
  return engine::Mathf::LerpUnclamped(table[i].distance, table[i + 1].distance, f);
}

double SplineComputer::PercentAtDistance(float distance) const {
  const std::vector<Sample>& table = Table();
  if (table.size() < 2 || distance <= 0.0f) return 0.0;
  if (distance >= table.back().distance) return 1.0;
  // The two returns above guarantee a row on both sides. Between rows at 2.0 and 2.5, distance 2.2
  // gives f = 0.4.
  auto above = std::upper_bound(table.begin(), table.end(), distance,
                                [](float d, const Sample& s) { return d < s.distance; });
  const Sample& hi = *above;
  const Sample& lo = *(above - 1);
  const float span = hi.distance - lo.distance;
  const double f = span > 0.0f ? static_cast<double>((distance - lo.distance) / span) : 0.0;
  return lo.percent + f * (hi.percent - lo.percent);
}

// The order of the arguments does not matter, and a closed spline's seam is not crossed: 0.9 to
// 0.1 measures the stretch between them.
float SplineComputer::CalculateLength(double from, double to) const {
  return std::fabs(DistanceAtPercent(to) - DistanceAtPercent(from));
}

SplineTrigger& SplineComputer::AddTrigger(double position, SplineTrigger::Type type,
                                          bool workOnce) {
  // Each trigger has its own allocation, so the returned reference survives growth of the vector.
  auto trigger = std::make_unique<SplineTrigger>();
  trigger->position = std::clamp(position, 0.0, 1.0);
  trigger->type = type;
  trigger->workOnce = workOnce;
  triggers_.push_back(std::move(trigger));
  return *triggers_.back();
}

SplineTrigger* SplineComputer::GetTrigger(int index) const {
  if (index < 0 || index >= triggerCount()) {
    engine::Debug::LogWarning(
        "Spline '" + gameObject().name() + "' has no trigger " + std::to_string(index), this);
    return nullptr;
  }
  return triggers_[static_cast<size_t>(index)].get();
}

void SplineComputer::CheckTriggers(double from, double to) {
  if (from == to) return;
  // Collecting pointers first lets a listener add triggers without disturbing the loop. The sort
  // follows the travel: from 0.8 to 0.2, a trigger at 0.6 comes before one at 0.3, and equal
  // positions keep the order they were added in.
  std::vector<SplineTrigger*> order;
  for (const auto& t : triggers_) order.push_back(t.get());
  const bool forward = to > from;
  std::stable_sort(order.begin(), order.end(), [forward](SplineTrigger* a, SplineTrigger* b) {
    return forward ? a->position < b->position : a->position > b->position;
  });
  // A listener may destroy this spline: stop as soon as it has.
  const auto life = lifeline();
  for (SplineTrigger* t : order) {
    if (!life->object) return;
    t->Check(from, to);
  }
}

void SplineComputer::ResetTriggers() {
  for (const auto& t : triggers_) t->Reset();
}

}  // namespace splines
