#include "game/Scripts/BlinkingDots.h"

#include "game/Scripts/DotLoop.h"

void BlinkingDots::OnEnable() {
  StartConeLoop();
}

void BlinkingDots::OnDisable() {
  if (sequence.valid()) sequence.Kill();
  sequence = {};
}

void BlinkingDots::StartConeLoop() {
  // One loop at a time: a second start replaces the first.
  if (sequence.valid()) sequence.Kill();
  sequence = DotLoop{cone1, cone2, cone3, popDuration, interval, hideDelay}.Start(*this);
  if (sequence.valid()) sequence.SetUnscaled(true);
}
