#pragma once

#include <string>

namespace sdk::ads {

enum class Orientation { Current, Portrait, Landscape };

// A banner or native-ad size in density-independent pixels.
class AdSize {
 public:
  enum class Kind { Standard, MediumRectangle, AnchoredAdaptive, Custom };

  AdSize(int width, int height);

  // The standard banner, 320 x 50.
  static AdSize Banner();
  // The medium rectangle, 300 x 250.
  static AdSize MediumRectangle();
  // An anchored adaptive banner of the given width (50 to 90 high).
  static AdSize AnchoredAdaptive(Orientation orientation, int width);
  // The same at the full width of the screen in that orientation.
  static AdSize FullWidthAnchoredAdaptive(Orientation orientation);

  int width() const { return width_; }
  int height() const { return height_; }
  Kind kind() const { return kind_; }
  Orientation orientation() const { return orientation_; }
  bool operator==(const AdSize&) const = default;
  // "320x50", "anchored adaptive 411x64" ...
  std::string ToString() const;

 private:
  AdSize(int width, int height, Kind kind, Orientation orientation);

  int width_;
  int height_;
  Kind kind_;
  Orientation orientation_;
};

}  // namespace sdk::ads
