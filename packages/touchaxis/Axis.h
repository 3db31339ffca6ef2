#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace touchaxis {

// A named axis that a control owns and publishes while it runs: a control calls StartTracking
// in OnEnable and StopTracking in OnDisable, and writes its value whenever it changes. Once
// the owner is destroyed, or the axis itself, it is no longer published.
class Axis {
 public:
  explicit Axis(std::string name = "Horizontal");
  ~Axis();
  Axis(const Axis&) = delete;
  Axis& operator=(const Axis&) = delete;

  const std::string& name() const { return name_; }
  // Renaming a published axis publishes it under the new name.
  void SetName(std::string name);
  float value() const { return value_; }
  void SetValue(float value);

  void StartTracking(const engine::Object& owner);
  void StopTracking();
  bool isTracking() const;

 private:
  std::string name_;
  float value_ = 0.0f;
  uint64_t token_ = 0;
  std::shared_ptr<engine::Lifeline> owner_;  // to publish again under a new name
};

}  // namespace touchaxis
