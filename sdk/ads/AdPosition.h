#pragma once

#include <string>

namespace sdk::ads {

// Where the SDK anchors a banner or a native template on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// "top", "bottom", "top left", ...
std::string ToString(AdPosition position);

}  // namespace sdk::ads
