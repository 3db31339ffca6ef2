#pragma once

#include <optional>
#include <string>

#include "engine/math/Color.h"

namespace sdk::ads {

enum class NativeTemplateFontStyle { Normal, Bold, Italic, Monospace };

// The look of one text area of a native template.
struct NativeTemplateTextStyle {
  engine::Color backgroundColor;
  engine::Color textColor;
  int fontSize = 0;
  NativeTemplateFontStyle style = NativeTemplateFontStyle::Normal;
};

// How the SDK draws a native overlay ad: one of its ready-made templates, with an optional
// background colour and optional styles for its four text areas (none: the template's default).
struct NativeTemplateStyle {
  static constexpr const char* kSmallTemplate = "small";
  static constexpr const char* kMediumTemplate = "medium";

  std::string templateId = kMediumTemplate;
  std::optional<engine::Color> mainBackgroundColor;
  std::optional<NativeTemplateTextStyle> primaryText;
  std::optional<NativeTemplateTextStyle> secondaryText;
  std::optional<NativeTemplateTextStyle> tertiaryText;
  std::optional<NativeTemplateTextStyle> callToActionText;
};

}  // namespace sdk::ads
