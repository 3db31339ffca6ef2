#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas, and so something a touch can land on.
class Graphic : public Behaviour {
 public:
  Graphic() { AddRole(kGraphicRole); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // False: touches go through this graphic to whatever lies under it.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  // Null when the object was made without a RectTransform.
  RectTransform* rectTransform() const;
  // The nearest enabled canvas above (or on) this object.
  Canvas* canvas() const;
  // Whether a touch at this screen point lands here: enabled, active, a raycast target, under
  // a canvas, inside the rectangle, and no canvas group above lets touches through.
  bool IsRaycastHit(Vector2 screenPoint) const;
  // The same for the event system's walk, which has already found the canvas above.
  bool IsRaycastHitOnCanvas(Vector2 screenPoint) const;
  // The same again for a graphic known to be there, enabled and active.
  bool IsRaycastHitWhileShown(Vector2 screenPoint) const;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace engine
