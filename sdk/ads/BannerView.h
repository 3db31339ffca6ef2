#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "sdk/ads/Ad.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/AdPosition.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdSize.h"

namespace sdk::ads {

// A banner view: made visible at its position, it shows whatever its last load brought. The first
// time a loaded banner is visible it records its impression and is paid (the unit's show script).
// A newer load supersedes an older one still under way.
class BannerView final : public Ad {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  BannerView(std::string adUnitId, AdSize size, int x, int y);
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, const AdSize& size,
                                            AdPosition position);
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, const AdSize& size, int x,
                                            int y);

  // onLoaded or onLoadFailed follow in a later frame. A request with the extra "collapsible"
  // makes a collapsible banner.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void SetPosition(AdPosition position);
  void SetPosition(int x, int y);

  bool visible() const;
  bool loaded() const;
  bool collapsible() const;
  const AdSize& size() const { return size_; }
  // The anchor, or the explicit point (x, y), whichever was set last.
  std::optional<AdPosition> position() const;
  std::optional<std::pair<int, int>> point() const;

  engine::Event<> onLoaded;
  engine::Event<const AdError&> onLoadFailed;

 private:
  void CheckSeen();

  const AdSize size_;
  mutable std::mutex stateMutex_;
  std::optional<AdPosition> position_;
  std::optional<std::pair<int, int>> point_;
  bool visible_ = true;
  bool loaded_ = false;
  bool seen_ = false;
  bool collapsible_ = false;
  uint64_t loadToken_ = 0;
};

}  // namespace sdk::ads
