#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// A screen-sized overlay canvas at one pixel per unit.
inline engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
  auto& go = engine::GameObject::CreateWith<engine::RectTransform>(name);
  go.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
  return go;
}

// A widget with an image, centred on a point given in canvas units from the canvas's bottom left.
inline engine::GameObject& MakeWidget(const std::string& name, engine::GameObject& parent,
                                      engine::Vector2 centre, engine::Vector2 size) {
  auto& go = engine::GameObject::CreateWith<engine::RectTransform>(name, &parent.transform());
  auto& rt = static_cast<engine::RectTransform&>(go.transform());
  rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(centre);
  go.AddComponent<engine::Image>();
  return go;
}

inline engine::RectTransform& Rect(engine::GameObject& go) {
  return static_cast<engine::RectTransform&>(go.transform());
}

}  // namespace uitest
