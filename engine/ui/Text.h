#pragma once

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// A label on the UI.
class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return fontSize_; }
  // Sizes below 1 are refused with a warning.
  void SetFontSize(int size);

 private:
  std::string text_;
  int fontSize_ = 14;
};

}  // namespace engine
