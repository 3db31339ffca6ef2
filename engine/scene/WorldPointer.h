#pragma once

namespace engine {

// Lets 3-D colliders take pointer events: a press that no widget takes goes along the main
// camera's ray to the nearest collider on a layer the camera sees. Installed by the frame loop.
void InstallWorldPointer();

}  // namespace engine
