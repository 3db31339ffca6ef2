/*
 * Builds banner sizes in density-independent pixels, either fixed or worked out from a width or
 * the screen.
 */
#include "sdk/ads/AdSize.h"

#include <algorithm>

#include "engine/platform/Screen.h"

namespace sdk::ads {

AdSize::AdSize(int width, int height) : AdSize(width, height, Kind::Custom, Orientation::Current) {}

AdSize::AdSize(int width, int height, Kind kind, Orientation orientation)
    : width_(width), height_(height), kind_(kind), orientation_(orientation) {}

AdSize AdSize::Banner() {
  return {320, 50, Kind::Standard, Orientation::Current};
}

AdSize AdSize::MediumRectangle() {
  return {300, 250, Kind::MediumRectangle, Orientation::Current};
}

AdSize AdSize::AnchoredAdaptive(Orientation orientation, int width) {
  width = std::max(width, 1);
  // The height grows with the width at the standard banner's ratio, within the network's bounds.
  int height = std::clamp(width * 50 / 320, 50, 90);
  return {width, height, Kind::AnchoredAdaptive, orientation};
}

AdSize AdSize::FullWidthAnchoredAdaptive(Orientation orientation) {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  int pixels = w;
  // Portrait takes the shorter side and landscape the longer, however the screen is turned now;
  // Current keeps the present width.
  if (orientation == Orientation::Portrait) pixels = std::min(w, h);
  if (orientation == Orientation::Landscape) pixels = std::max(w, h);
  // An unknown density counts as 160, where one pixel is one unit. At 420 dpi, 1080 pixels become
  // 411.
  const float dpi = engine::Screen::dpi() > 0.0f ? engine::Screen::dpi() : 160.0f;
  return AnchoredAdaptive(orientation, static_cast<int>(pixels * 160.0f / dpi));
}

std::string AdSize::ToString() const {
  std::string size = std::to_string(width_) + "x" + std::to_string(height_);
  return kind_ == Kind::AnchoredAdaptive ? "anchored adaptive " + size : size;
}

}  // namespace sdk::ads
