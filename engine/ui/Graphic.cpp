/*
 * Finds the rectangle and canvas a drawn object belongs to, and decides from them whether a screen
 * point lands on it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Graphic::canvas() const {
  for (GameObject* go = &gameObject(); go; go = go->parentObject())
    for (Canvas* c : go->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

bool Graphic::IsRaycastHit(Vector2 screenPoint) const {
  if (destroyed() || !awoken() || !isActiveAndEnabled() || !raycastTarget_) return false;
  const RectTransform* rt = rectTransform();
  if (!rt || !canvas()) return false;
  if (!rt->ContainsScreenPoint(screenPoint)) return false;
  // Left to the end, so the walk through the groups above runs only for graphics that are actually
  // under the point.
  return CanvasGroup::BlocksRaycastsAt(gameObject());
}

}  // namespace engine
