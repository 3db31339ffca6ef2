#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class SteeringWheelC;
class Tutorial;

namespace content {

// The tutorial's objects on the HUD, given to `tutorial`: the wheel's highlight and the hands
// of levels 1 and 2 (under one holder that goes once every step is done), the level-3 panel
// with its button, and the hint bubble.
void BuildTutorialHints(engine::GameObject& hud, Tutorial& tutorial, SteeringWheelC& wheel);

}  // namespace content
