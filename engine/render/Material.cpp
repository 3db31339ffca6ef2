/*
 * Holds a surface's look, sending the two reserved property names to public members and other
 * names to maps, so direct and named access agree.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, Color color) : name(std::move(name)), color(color) {}

std::shared_ptr<Material> Material::Create(std::string name, Color color) {
  return std::make_shared<Material>(std::move(name), color);
}

// The maps are copied, but the texture pointer is shared, so both materials use the same texture
// object. Cloning a clone adds the suffix again.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  return copy;
}

void Material::SetColor(const std::string& property, Color value) {
  if (property == kColor)
    color = value;
  else
    colors_[property] = value;
}

Color Material::GetColor(const std::string& property) const {
  if (property == kColor) return color;
  // Looking up with find leaves the map untouched; operator[] would insert the name and make
  // HasProperty report it.
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::white() : it->second;
}

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTextureOffset(const std::string& property, Vector2 offset) {
  if (property == kMainTexture)
    mainTextureOffset = offset;
  else
    offsets_[property] = offset;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
  if (property == kMainTexture) return mainTextureOffset;
  auto it = offsets_.find(property);
  return it == offsets_.end() ? Vector2::zero() : it->second;
}

bool Material::HasProperty(const std::string& property) const {
  // The reserved names count as present even while mainTexture is null.
  return property == kColor || property == kMainTexture || colors_.contains(property) ||
         floats_.contains(property) || offsets_.contains(property);
}

}  // namespace engine
