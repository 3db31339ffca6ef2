/*
 * Mirrors an axis's name and value into AxisRegistry under a token, where 0 means not published.
 * The value is also kept locally, so one set before StartTracking is published with it.
 */
#include "packages/touchaxis/Axis.h"

#include <utility>

#include "packages/touchaxis/AxisRegistry.h"

namespace touchaxis {

Axis::Axis(std::string name) : name_(std::move(name)) {}

Axis::~Axis() {
  StopTracking();
}

void Axis::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  if (!isTracking()) return;
  // Taken out first because StopTracking clears owner_; isTracking has just shown that the object
  // is alive.
  const engine::Object* owner = owner_->object;
  StopTracking();
  StartTracking(*owner);
}

void Axis::SetValue(float value) {
  value_ = value;
  if (token_) AxisRegistry::Set(token_, value_);
}

void Axis::StartTracking(const engine::Object& owner) {
  if (isTracking()) return;
  owner_ = owner.lifeline();
  token_ = AxisRegistry::Publish(name_, owner, value_);
}

void Axis::StopTracking() {
  if (token_) AxisRegistry::Unpublish(token_);
  token_ = 0;
  owner_.reset();
}

bool Axis::isTracking() const {
  return token_ && AxisRegistry::IsLive(token_);
}

}  // namespace touchaxis
