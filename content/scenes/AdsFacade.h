#pragma once

namespace engine {
class GameObject;
}

namespace content {

// Puts the game's ads facade on the services object while it is still hidden (after the ad
// toolkit, which the facade needs when it wakes): both slots of every format on AdMob, the
// loading overlay on a canvas of its own above every scene, a one-second wait behind it, and
// the game's music source beside the facade.
void BuildAdsFacade(engine::GameObject& services);

}  // namespace content
