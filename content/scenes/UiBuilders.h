#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The small pieces every scene's UI is built from, so the scenes lay out alike.
namespace content::ui {

inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vector2 kBottomLeft{0.0f, 0.0f};
inline constexpr engine::Vector2 kBottomRight{1.0f, 0.0f};
inline constexpr engine::Vector2 kTopLeft{0.0f, 1.0f};
inline constexpr engine::Vector2 kTopRight{1.0f, 1.0f};
inline constexpr engine::Vector2 kTop{0.5f, 1.0f};

engine::RectTransform& RectOf(engine::GameObject& object);

// Stretches the object over its parent.
engine::RectTransform& Cover(engine::GameObject& object);

// A rectangle pinned to one anchor point of its parent.
engine::GameObject& Widget(const std::string& name, engine::GameObject& parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

// A rectangle pinned to the centre of its parent.
engine::GameObject& Widget(const std::string& name, engine::GameObject& parent,
                           engine::Vector2 position, engine::Vector2 size);

// A rectangle covering its parent.
engine::GameObject& Stretched(const std::string& name, engine::GameObject& parent);

// A rectangle covering its parent; its backdrop, named after it, takes the taps meant for what
// lies under it.
engine::GameObject& Panel(const std::string& name, engine::GameObject& parent);

engine::Image& Picture(engine::GameObject& object, const std::string& sprite);

engine::GameObject& ImageWidget(const std::string& name, engine::GameObject& parent,
                                engine::Vector2 anchor, engine::Vector2 position,
                                engine::Vector2 size, const std::string& sprite);

// Text that never swallows a touch meant for what lies under it.
engine::Text& Caption(engine::GameObject& object, const std::string& text);

engine::Text& Label(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, const std::string& text,
                    int fontSize = 48);

// A button showing the sprite named after it.
engine::Button& ButtonWidget(const std::string& name, engine::GameObject& parent,
                             engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size);

engine::Button& ButtonWidget(const std::string& name, engine::GameObject& parent,
                             engine::Vector2 position, engine::Vector2 size);

// A button binding as the editor stores it: the target component and the method to call.
template <class T, class Fn>
void Bind(engine::Button& button, T& target, Fn call) {
  engine::Ref<T> ref(&target);
  button.onClick.AddListener(target, [ref, call] {
    if (ref) call(*ref);
  });
}

}  // namespace content::ui
