/*
 * Finds the canvas a graphic belongs to and decides whether a touch lands on it. The hit tests are
 * layered: IsRaycastHit looks for a canvas, IsRaycastHitOnCanvas adds the enabled and active
 * check, and IsRaycastHitWhileShown tests the flag, the rectangle and the canvas groups.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return RectTransform::Of(&transform());
}

Canvas* Graphic::canvas() const {
  for (GameObject* go = &gameObject(); go; go = go->parentObject()) {
    Canvas* found = nullptr;
    go->ForEachWithRole<Canvas>(kCanvasRole, [&](Canvas& c) {
      // A disabled canvas does not end the search; the walk goes on to the parent.
      if (!found && c.isActiveAndEnabled()) found = &c;
    });
    if (found) return found;
  }
  return nullptr;
}

bool Graphic::IsRaycastHit(Vector2 screenPoint) const {
  return !destroyed() && canvas() && IsRaycastHitOnCanvas(screenPoint);
}

bool Graphic::IsRaycastHitOnCanvas(Vector2 screenPoint) const {
  if (destroyed() || !isActiveAndEnabled()) return false;
  return IsRaycastHitWhileShown(screenPoint);
}

bool Graphic::IsRaycastHitWhileShown(Vector2 screenPoint) const {
  if (!awoken() || !raycastTarget_) return false;
  const RectTransform* rt = rectTransform();
  if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
  return CanvasGroup::BlocksRaycastsAt(gameObject());
}

}  // namespace engine
