#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/SteeringWheelC.h"

namespace hudtest {

struct WheelHud {
  engine::GameObject* canvas;
  engine::GameObject* wheelPanel;
};

// A canvas holding the steering panel with its wheel, as the gameplay HUD has them: the panel
// is what the controls show and hide.
inline WheelHud CanvasWithWheel() {
  auto& canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& panel =
      engine::GameObject::CreateWith<engine::RectTransform>("SteeringPanel", &canvas.transform());
  auto& wheel =
      engine::GameObject::CreateWith<engine::RectTransform>("Steering", &panel.transform());
  wheel.AddComponent<engine::Image>();
  wheel.AddComponent<SteeringWheelC>();
  return {&canvas, &panel};
}

}  // namespace hudtest
