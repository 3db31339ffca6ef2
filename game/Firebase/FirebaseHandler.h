#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace CorvaneAssets::Firebase {

// The editor adapter for UI events: an event first names its sender with Connect, then logs an
// event or a screen through FirebaseManager::Main. Each Connect serves exactly one call.
class FirebaseHandler : public engine::Behaviour {
 public:
  void Connect(engine::Object* sender);
  void LogEvent(const std::string& eventName);
  void SetScreen(const std::string& screenName);

 private:
  // Takes the stored sender, or warns with `action` when there is none.
  engine::Object* TakeSender(const std::string& action);

  engine::Ref<engine::Object> _connectedObject;
};

}  // namespace CorvaneAssets::Firebase
