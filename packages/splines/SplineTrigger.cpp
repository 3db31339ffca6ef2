/*
 * Tests one move against the mark and raises the event on a permitted crossing.
 */
#include "packages/splines/SplineTrigger.h"

namespace splines {

bool SplineTrigger::Check(double from, double to) {
  if (!enabled || (workOnce && worked_) || from == to) return false;
  const bool forward = to > from;
  if (forward && (type == Type::Backward || !(from < position && position <= to))) return false;
  if (!forward && (type == Type::Forward || !(to <= position && position < from))) return false;
  // Set before the event, so a listener's Reset holds and a nested Check cannot repeat a work-once
  // trigger.
  worked_ = true;
  onCross.Invoke();
  return true;
}

}  // namespace splines
