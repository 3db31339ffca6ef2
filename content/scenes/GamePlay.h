#pragma once

namespace engine {
class Scene;
}

namespace content {

// "GamePlay": the locator and its managers, the cameras, the sound, the shop, the cockpit and
// the whole HUD and menu, wired as the editor would have them. The level scene is loaded into
// it by GameManager when it starts.
void BuildGamePlay(engine::Scene scene);

}  // namespace content
