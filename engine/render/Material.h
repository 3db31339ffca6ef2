#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

// How a surface looks. Shared between every renderer that holds it: a change shows on all of
// them (Renderer::material() gives a renderer its own copy).
class Material {
 public:
  // Property names of the main colour and texture, for the named accessors.
  static constexpr const char* kColor = "color";
  static constexpr const char* kMainTexture = "mainTexture";

  explicit Material(std::string name = "Material", Color color = Color::white());
  static std::shared_ptr<Material> Create(std::string name = "Material",
                                          Color color = Color::white());
  // A copy named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

  std::string name;
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;
  Vector2 mainTextureOffset;
  Vector2 mainTextureScale = Vector2::one();

  // Named properties; kColor and kMainTexture reach the members above. Reading a property
  // that was never set gives the default (white, 0, a zero offset).
  void SetColor(const std::string& property, Color value);
  Color GetColor(const std::string& property) const;
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property) const;
  void SetTextureOffset(const std::string& property, Vector2 offset);
  Vector2 GetTextureOffset(const std::string& property) const;
  bool HasProperty(const std::string& property) const;

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, Vector2> offsets_;
};

}  // namespace engine
