#pragma once

namespace engine {
class Scene;
}

namespace content {

// "Splash", the app's first scene: the splash with its music, logo, loading panel and privacy
// panel, which loads "GamePlay" behind itself. It also makes the run's debug switch, kept across
// every later load.
void BuildSplash(engine::Scene scene);

}  // namespace content
