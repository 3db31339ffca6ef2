/*
 * Creates UI objects as children of a given parent and sets up their rectangle, picture, text or
 * button. The richer helpers are chains of the plainer ones: a button is an image widget with a
 * button added, and a label is a caption on a new widget. Each returns a reference to what it
 * made, so the caller can go on to adjust it or bind a listener.
 */
#include "content/scenes/UiBuilders.h"

namespace content::ui {

// The cast is unchecked: the object must have been created with a RectTransform, as `Widget` and
// `Stretched` do.
engine::RectTransform& RectOf(engine::GameObject& object) {
  return static_cast<engine::RectTransform&>(object.transform());
}

engine::RectTransform& Cover(engine::GameObject& object) {
  auto& rect = RectOf(object);
  // With the anchors on opposite corners of the parent, the size delta is added to the parent's
  // size, so zero means exactly as large and the rectangle follows when the parent is resized.
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

engine::GameObject& Widget(const std::string& name, engine::GameObject& parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  auto& object = engine::GameObject::CreateWith<engine::RectTransform>(name, &parent.transform());
  auto& rect = RectOf(object);
  // Both anchors are the same point, so the size delta is the size itself and the position is an
  // offset from that point: `kTop` with (0, -420) lies 420 units below the middle of the parent's
  // top edge.
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return object;
}

engine::GameObject& Widget(const std::string& name, engine::GameObject& parent,
                           engine::Vector2 position, engine::Vector2 size) {
  return Widget(name, parent, kCentre, position, size);
}

engine::GameObject& Stretched(const std::string& name, engine::GameObject& parent) {
  auto& object = engine::GameObject::CreateWith<engine::RectTransform>(name, &parent.transform());
  Cover(object);
  return object;
}

engine::GameObject& Panel(const std::string& name, engine::GameObject& parent) {
  auto& object = Stretched(name, parent);
  // The name is also the sprite's key, so renaming a panel changes its picture.
  Picture(object, name);
  return object;
}

engine::Image& Picture(engine::GameObject& object, const std::string& sprite) {
  auto& image = object.AddComponent<engine::Image>();
  image.SetSprite(sprite);
  return image;
}

engine::GameObject& ImageWidget(const std::string& name, engine::GameObject& parent,
                                engine::Vector2 anchor, engine::Vector2 position,
                                engine::Vector2 size, const std::string& sprite) {
  auto& object = Widget(name, parent, anchor, position, size);
  Picture(object, sprite);
  return object;
}

engine::Text& Caption(engine::GameObject& object, const std::string& text) {
  auto& label = object.AddComponent<engine::Text>();
  label.SetText(text);
  label.SetRaycastTarget(false);
  return label;
}

engine::Text& Label(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, const std::string& text,
                    int fontSize) {
  // The caption goes on a widget of its own, so the parent keeps its own components.
  auto& label = Caption(Widget(name, parent, anchor, position, size), text);
  label.SetFontSize(fontSize);
  return label;
}

engine::Button& ButtonWidget(const std::string& name, engine::GameObject& parent,
                             engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size) {
  // The name is passed twice, as the object's name and as its sprite.
  auto& object = ImageWidget(name, parent, anchor, position, size, name);
  return object.AddComponent<engine::Button>();
}

engine::Button& ButtonWidget(const std::string& name, engine::GameObject& parent,
                             engine::Vector2 position, engine::Vector2 size) {
  return ButtonWidget(name, parent, kCentre, position, size);
}

}  // namespace content::ui
