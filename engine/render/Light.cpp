/*
 * Keeps lights in creation order: each constructor drops dead entries and appends its light, and
 * All() returns live ones, disabled included, so callers must filter.
 */
#include "engine/render/Light.h"

#include "engine/scene/FrameHooks.h"

namespace engine {
namespace {

std::vector<Ref<Light>>& lights() {
  static std::vector<Ref<Light>> l;
  return l;
}

}  // namespace

Light::Light() {
  FrameHooks::AddResetHandler("engine.render.lights", [] { lights().clear(); });
  std::erase_if(lights(), [](const Ref<Light>& l) { return !l; });
  lights().emplace_back(this);
}

std::vector<Light*> Light::All() {
  std::vector<Light*> out;
  for (const auto& l : lights())
    if (l) out.push_back(l.get());
  return out;
}

}  // namespace engine
