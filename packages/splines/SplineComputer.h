#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "packages/splines/SplineSample.h"
#include "packages/splines/SplineTrigger.h"

namespace splines {

// A path through a list of points that followers walk along. The percent runs from 0 at the
// first point to 1 at the last (or back at the first, when closed); each point sits at an even
// share of it, so point i of an open spline of n points is at i / (n - 1). Distances come from
// a table of samples along the curve.
class SplineComputer : public engine::Component {
 public:
  // Local points move, turn and scale with this object's transform.
  enum class Space { World, Local };
  enum class Type { CatmullRom, Linear };

  void SetPoints(std::vector<engine::Vector3> points);
  // In the spline's space; an index past the end only warns.
  void SetPoint(int index, engine::Vector3 position);
  // In world space; the computer's own position for an index past the end (with a warning).
  engine::Vector3 GetPoint(int index) const;
  int pointCount() const { return static_cast<int>(points_.size()); }

  Space space() const { return space_; }
  void SetSpace(Space space);
  Type type() const { return type_; }
  void SetType(Type type);
  bool isClosed() const { return closed_; }
  void SetClosed(bool closed);

  // The percent is clamped to [0, 1]. Without points: the computer's own position.
  SplineSample Evaluate(double percent) const;
  float CalculateLength(double from = 0.0, double to = 1.0) const;
  float DistanceAtPercent(double percent) const;
  // Clamped to the spline's length.
  double PercentAtDistance(float distance) const;

  SplineTrigger& AddTrigger(double position, SplineTrigger::Type type = SplineTrigger::Type::Double,
                            bool workOnce = false);
  int triggerCount() const { return static_cast<int>(triggers_.size()); }
  // Null (with a warning) for an index past the end.
  SplineTrigger* GetTrigger(int index) const;
  // Raises, in the order passed, every trigger that a move from `from` to `to` crosses.
  void CheckTriggers(double from, double to);
  void ResetTriggers();

 private:
  struct Sample {
    double percent;
    float distance;
  };

  int segmentCount() const;
  engine::Vector3 ControlPoint(int index) const;
  // Local-space (for Space::Local) position and derivative in one segment.
  void EvaluateSegment(int segment, float t, engine::Vector3& position,
                       engine::Vector3& derivative) const;
  engine::Vector3 ToWorld(engine::Vector3 p) const;
  const std::vector<Sample>& Table() const;
  void Invalidate() { tableValid_ = false; }

  std::vector<engine::Vector3> points_;
  Space space_ = Space::World;
  Type type_ = Type::CatmullRom;
  bool closed_ = false;
  std::vector<std::unique_ptr<SplineTrigger>> triggers_;

  mutable std::vector<Sample> table_;
  mutable bool tableValid_ = false;
  mutable engine::Matrix4x4 tableMatrix_;
};

}  // namespace splines
