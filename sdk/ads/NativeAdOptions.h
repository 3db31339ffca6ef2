/*
 * Groups the settings a native ad is loaded with; a default-constructed NativeAdOptions asks for
 * any aspect ratio, AdChoices at the top right and muted video without custom controls or
 * click-to-expand.
 */
#pragma once

namespace sdk::ads {

enum class MediaAspectRatio { Unknown, Any, Landscape, Portrait, Square };
enum class AdChoicesPlacement { TopRight, TopLeft, BottomRight, BottomLeft };

struct VideoOptions {
  bool startMuted = true;
  bool customControlsRequested = false;
  bool clickToExpandRequested = false;
};

// Per-request options of a native ad.
struct NativeAdOptions {
  MediaAspectRatio mediaAspectRatio = MediaAspectRatio::Any;
  AdChoicesPlacement adChoicesPlacement = AdChoicesPlacement::TopRight;
  VideoOptions videoOptions;
};

}  // namespace sdk::ads
