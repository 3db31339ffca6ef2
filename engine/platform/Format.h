#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/FormatArg.h"

namespace engine {

// Composite formatting with the game's own format literals: "{0}", "{1:00}", "{0:0.0}",
// "{0:F2}", "{0:N0}", "{0,5}", and "{{" / "}}" for braces. Bools read "True"/"False".
// A bad item (index out of range, unclosed brace, unknown number pattern) stays in the text as
// written and logs one warning per call; it never throws.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatArgs(format, list);
}

}  // namespace engine
