/*
 * Gives each screen position its lower-case name.
 */
#include "sdk/ads/AdPosition.h"

namespace sdk::ads {

std::string ToString(AdPosition position) {
  // With no default case, compilers can warn when a new position lacks a name here; other values
  // fall through to the end.
  switch (position) {
    case AdPosition::Top:
      return "top";
    case AdPosition::Bottom:
      return "bottom";
    case AdPosition::TopLeft:
      return "top left";
    case AdPosition::TopRight:
      return "top right";
    case AdPosition::BottomLeft:
      return "bottom left";
    case AdPosition::BottomRight:
      return "bottom right";
    case AdPosition::Center:
      return "center";
  }
  return "unknown";
}

}  // namespace sdk::ads
