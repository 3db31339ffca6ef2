#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "packages/splines/SplineComputer.h"
#include "packages/splines/SplineSample.h"

namespace splines {

// Moves its object along a spline at a speed in units per second of game time (in Update),
// and raises the spline's triggers on the way.
class SplineFollower : public engine::Behaviour {
 public:
  // What happens at either end: stop there, start over from the other end, or turn back.
  enum class Wrap { Default, Loop, PingPong };

  struct Motion {
    bool applyPosition = true;
    bool applyRotation = true;
    // In the frame of the spline's sample: x right, y up, z along the travel.
    engine::Vector3 offset;
    // Degrees, applied after the turn along the spline.
    engine::Vector3 rotationOffset;
  };

  engine::Ref<SplineComputer> spline;
  // Moving along the spline; off, the follower stays where it is.
  bool follow = true;
  // Negative runs towards the start.
  float followSpeed = 1.0f;
  Wrap wrapMode = Wrap::Default;
  Motion motion;

  // Raised when a move arrives at percent 1 or 0 (also when it loops or turns back there).
  engine::Event<> onEndReached;
  engine::Event<> onBeginningReached;

  // Puts the follower at a percent of its spline at once, without raising the end events; the
  // triggers between the old and the new percent fire only when asked.
  void SetPercent(double percent, bool checkTriggers = false);
  // The follower's place on its spline (the percent also while no spline is set).
  const SplineSample& result() const { return result_; }
  // +1 while heading for the end, -1 for the start (a ping-pong turn flips it).
  int direction() const;

  void Start() override;
  void Update() override;

 private:
  // Travels a signed distance, wrapping at the ends; false if a listener destroyed us.
  bool Travel(SplineComputer& spline, float distance);
  // Crosses from the current percent to `to`; false if a listener destroyed us.
  bool CrossTo(SplineComputer& spline, double to);
  bool Raise(const engine::Event<>& event);
  void Apply(const SplineComputer& spline);

  SplineSample result_;
  int turn_ = 1;  // -1 after an odd number of ping-pong turns
};

}  // namespace splines
