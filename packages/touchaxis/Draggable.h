#pragma once

#include "engine/ui/PointerEventData.h"

namespace touchaxis {

// What a control implements to be worked by a DragListener: the press, the drags and the
// release of one finger, in that order, with their screen points in data.position.
class Draggable {
 public:
  virtual ~Draggable();
  virtual void OnPointerPress(engine::PointerEventData& data) = 0;
  virtual void OnPointerDrag(engine::PointerEventData& data) = 0;
  virtual void OnPointerRelease(engine::PointerEventData& data) = 0;
};

}  // namespace touchaxis
