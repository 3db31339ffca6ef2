/*
 * Stores a component's set of handled events and installs the event system.
 */
#include "engine/ui/PointerHandler.h"

#include "engine/ui/EventSystem.h"

namespace engine {

PointerHandler::PointerHandler(PointerEvent handled) : handled_(handled) {
  EventSystem::EnsureInstalled();
}

}  // namespace engine
