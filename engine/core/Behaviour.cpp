/*
 * Holds just the enabled flag itself; routines and timed invokes are kept by the Scheduler, which
 * gets this behaviour as the owner with each call.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"
#include "engine/time/Scheduler.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the refresh, so OnEnable and OnDisable already read the new value.
  enabled_ = enabled;
  World::Get().ActivationChanged();
  RefreshEnabledState();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  return Scheduler::Get().Start(*this, std::move(routine));
}
void Behaviour::StopCoroutine(RoutineHandle handle) {
  Scheduler::Get().Stop(*this, handle);
}
void Behaviour::StopAllCoroutines() {
  Scheduler::Get().StopAll(*this);
}

void Behaviour::Invoke(const std::string& name, std::function<void()> action, float delay) {
  // A negative rate means the action runs once.
  Scheduler::Get().Invoke(*this, name, std::move(action), delay, -1.0f);
}
void Behaviour::InvokeRepeating(const std::string& name, std::function<void()> action, float delay,
                                float rate) {
  // Raised to 0 so that a negative rate, say -2, is not taken for a single invoke.
  Scheduler::Get().Invoke(*this, name, std::move(action), delay, rate < 0.0f ? 0.0f : rate);
}
void Behaviour::CancelInvoke() {
  // A null name stands for every invoke of this behaviour.
  Scheduler::Get().CancelInvoke(*this, nullptr);
}
void Behaviour::CancelInvoke(const std::string& name) {
  Scheduler::Get().CancelInvoke(*this, &name);
}
bool Behaviour::IsInvoking() const {
  return Scheduler::Get().IsInvoking(*this, nullptr);
}
bool Behaviour::IsInvoking(const std::string& name) const {
  return Scheduler::Get().IsInvoking(*this, &name);
}

}  // namespace engine
