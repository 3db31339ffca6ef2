#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace engine {

// A component with an enabled flag, routines and invokes.
class Behaviour : public Component {
 public:
  Behaviour() { AddRole(kBehaviourRole); }

  bool enabled() const override { return enabled_; }
  void SetEnabled(bool enabled);

  // Runs the body now up to its first wait. Refused (empty handle, one warning) on an inactive
  // object. The routine ends when it returns, is stopped, or its object is hidden or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Invokes run on game time, also while the object is hidden or the component disabled; they
  // end with the component or CancelInvoke. The name identifies the invoke for cancelling.
  void Invoke(const std::string& name, std::function<void()> action, float delay);
  void InvokeRepeating(const std::string& name, std::function<void()> action, float delay,
                       float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& name) const;

 private:
  bool enabled_ = true;
};

}  // namespace engine
