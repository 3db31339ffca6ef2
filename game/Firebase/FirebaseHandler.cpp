/*
 * Passes UI events on to the shared FirebaseManager, pairing each with the sender stored by an
 * earlier Connect. Both calls take the sender first and check for the manager second, so a call
 * made while no manager exists still uses up the connection and needs a new Connect.
 */
#include "game/Firebase/FirebaseHandler.h"

#include "engine/platform/Debug.h"
#include "game/Firebase/FirebaseManager.h"

namespace CorvaneAssets::Firebase {

void FirebaseHandler::Connect(engine::Object* sender) {
  _connectedObject = sender;
}

engine::Object* FirebaseHandler::TakeSender(const std::string& action) {
  engine::Object* sender = _connectedObject.get();
  // Emptied before the null test, so a second call without a new Connect gets null and warns
  // instead of reusing the old sender.
  _connectedObject.reset();
  if (!sender) {
    engine::Debug::LogWarning(action + " through FirebaseHandler on " + gameObject().name() +
                                  " requires a Connection to be Established first",
                              this);
  }
  return sender;
}

void FirebaseHandler::LogEvent(const std::string& eventName) {
  engine::Object* sender = TakeSender("Logging Firebase Event");
  if (!sender) return;
  if (!FirebaseManager::Main) {
    engine::Debug::LogWarning(
        "FirebaseHandler: no FirebaseManager, event " + eventName + " not logged", this);
    return;
  }
  FirebaseManager::Main->LogEvent(eventName, sender);
}

void FirebaseHandler::SetScreen(const std::string& screenName) {
  engine::Object* sender = TakeSender("Setting Firebase Screen");
  if (!sender) return;
  if (!FirebaseManager::Main) {
    engine::Debug::LogWarning(
        "FirebaseHandler: no FirebaseManager, screen " + screenName + " not set", this);
    return;
  }
  FirebaseManager::Main->SetScreen(screenName, sender);
}

}  // namespace CorvaneAssets::Firebase
