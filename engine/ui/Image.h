#pragma once

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// A sprite on the UI, named by its id; a filled image shows the fraction fillAmount of it.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  // Kept in [0, 1].
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  std::string sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
};

}  // namespace engine
