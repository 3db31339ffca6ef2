#pragma once

namespace engine {

// Scene-wide render switches.
class RenderSettings {
 public:
  static bool fog();
  static void SetFog(bool fog);
  static void Reset();
};

}  // namespace engine
