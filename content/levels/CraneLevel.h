#pragma once

namespace content {

// The crane level: a short road to the crane's zone, where the car stops and the driver works
// the crane from the cockpit: a drag handle beside the push button turns the crane's top, the
// button picks a piece of wood from the pile and drops it on the wood truck's load bed. Four
// pieces lie on the pile; after two deliveries the truck drives off as the level's vehicle.
void BuildCraneLevel();

}  // namespace content
