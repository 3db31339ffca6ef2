#pragma once

#include "engine/core/Event.h"

namespace splines {

// A mark at a percent of a spline that raises its event when a follower passes it.
class SplineTrigger {
 public:
  enum class Type { Forward, Backward, Double };

  double position = 0.5;
  Type type = Type::Double;
  bool workOnce = false;
  bool enabled = true;
  engine::Event<> onCross;

  // A move from `from` to `to` crosses the mark when it ends on it or goes past it; leaving
  // the mark does not count. Raises the event when the direction is allowed.
  bool Check(double from, double to);
  bool worked() const { return worked_; }
  // Arms a work-once trigger again.
  void Reset() { worked_ = false; }

 private:
  bool worked_ = false;
};

}  // namespace splines
