#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "sdk/ads/Ad.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/AdPosition.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdSize.h"
#include "sdk/ads/NativeAdOptions.h"
#include "sdk/ads/NativeTemplateStyle.h"

namespace sdk::ads {

// How a native overlay ad was last drawn: the style, at an anchor or a point, in the template's
// own size or an explicit one.
struct NativeRendering {
  NativeTemplateStyle style;
  std::optional<AdPosition> position;
  std::optional<std::pair<int, int>> point;
  std::optional<AdSize> size;
};

// A native ad that the SDK draws over the game in one of its templates. The first drawing
// records its impression and is paid (the unit's show script).
class NativeOverlayAd final : public Ad {
 public:
  using LoadCallback =
      std::function<void(std::shared_ptr<NativeOverlayAd> ad, std::optional<AdError> error)>;

  NativeOverlayAd(std::string adUnitId, NativeAdOptions options);

  static void Load(const std::string& adUnitId, const AdRequest& request,
                   const NativeAdOptions& options, LoadCallback done);

  void RenderTemplate(const NativeTemplateStyle& style, AdPosition position);
  void RenderTemplate(const NativeTemplateStyle& style, int x, int y);
  void RenderTemplate(const NativeTemplateStyle& style, const AdSize& size, AdPosition position);
  void RenderTemplate(const NativeTemplateStyle& style, const AdSize& size, int x, int y);
  // Shows or hides what was drawn, without drawing it again.
  void Show();
  void Hide();

  bool visible() const;
  const NativeAdOptions& options() const { return options_; }
  std::optional<NativeRendering> rendering() const;

 private:
  void Render(NativeRendering rendering);

  const NativeAdOptions options_;
  mutable std::mutex stateMutex_;
  std::optional<NativeRendering> rendering_;
  bool visible_ = false;
  bool seen_ = false;
};

}  // namespace sdk::ads
