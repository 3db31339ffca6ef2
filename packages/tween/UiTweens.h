#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/tween/Tween.h"

// Tweens of UI components. Each is owned by the component it changes, so it dies with it, and
// Kill(component) or Kill(gameObject) finds it.
namespace tween {

// The anchored position, both axes or one (the other is left as it is at each step).
Tween AnchorMove(engine::RectTransform& rect, engine::Vector2 to, float duration);
Tween AnchorMoveX(engine::RectTransform& rect, float to, float duration);
Tween AnchorMoveY(engine::RectTransform& rect, float to, float duration);

// The alpha of a canvas group, or of a graphic's colour (image, raw image, text).
Tween Fade(engine::CanvasGroup& group, float to, float duration);
Tween Fade(engine::Graphic& graphic, float to, float duration);
Tween ColorTo(engine::Graphic& graphic, engine::Color to, float duration);

Tween Fill(engine::Image& image, float to, float duration);

}  // namespace tween
