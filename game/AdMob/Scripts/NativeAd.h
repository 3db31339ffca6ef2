#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/time/Routine.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/AdPosition.h"
#include "sdk/ads/NativeAdOptions.h"
#include "sdk/ads/NativeOverlayAd.h"
#include "sdk/ads/NativeTemplateStyle.h"
#include "sdk/ads/TestUnits.h"

namespace CorvaneAssets::AdMob {

// Native ads that the ads SDK draws over the game in one of its templates. The editor gives
// the units, the load options and the display templates; callers pick options and templates by
// index. Results reach only the caller's callbacks: there is no event set for native ads.
class NativeAd : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* TEST_AD_ID = sdk::ads::TestUnits::kNative;
  static constexpr int32_t kRetryCounterStart = 0;

  // How one drawing looks and where it goes.
  struct NativeAdTemplate {
    enum class Size { Small = 0, Medium = 1 };

    // Two whole numbers: a point (x, y) or a size (width, height); (0, 0) means "not set".
    struct Pair {
      int32_t x = 0;
      int32_t y = 0;
      bool IsZero() const { return x == 0 && y == 0; }
    };

    struct NativeTextStyle {
      bool OverrideText = false;
      engine::Color BackgroundColor;
      engine::Color TextColor;
      int32_t FontSize = 0;
      sdk::ads::NativeTemplateFontStyle Style = sdk::ads::NativeTemplateFontStyle::Normal;
    };

    sdk::ads::AdPosition Position = sdk::ads::AdPosition::Bottom;
    Pair CustomPosition;
    Size _size = Size::Medium;
    Pair CustomSize;
    engine::Color _bgColor = engine::Color::white();
    NativeTextStyle _primaryText;
    NativeTextStyle _secondaryText;
    NativeTextStyle _tertiaryText;
    NativeTextStyle _callToActionText;

    // The SDK's style for this template.
    sdk::ads::NativeTemplateStyle TemplateStyle() const;
  };

  class NativeAdUnit {
   public:
    NativeAdUnit(std::string adUnitID = {}, bool excludeFromAutoplay = false);

    const std::string& AdUnitID() const { return _adUnitID; }
    bool ExcludeFromAutoplay() const { return _excludeFromAutoplay; }
    bool isNativeLoaded() const { return _isNativeLoaded; }
    bool IsAdAvailable() const { return _nativeAd && _isNativeLoaded; }

    void LoadNativeAd(bool reload, const sdk::ads::NativeAdOptions& nativeAdOptions,
                      Callback onAdRequested = {}, Callback onLoadSuccess = {},
                      Callback onLoadFail = {});
    void ShowNativeAd(const NativeAdTemplate& nativeTemplate, Callback onViewSuccess = {});
    void ToggleNativeAd(bool show);
    void DestroyNativeAd(bool stopReloading);
    void ResetReloadRequests();

    const std::shared_ptr<sdk::ads::NativeOverlayAd>& _ad() const { return _nativeAd; }

   private:
    friend class NativeAd;

    // One load, as its retry repeats it.
    struct Request {
      bool reload = false;
      sdk::ads::NativeAdOptions options;
      Callback onAdRequested, onLoadSuccess, onLoadFail;
    };

    void Bind(NativeAd& owner, int32_t index);
    void Load(const Request& request);
    void Loaded(std::shared_ptr<sdk::ads::NativeOverlayAd> ad, const Request& request);
    void LoadFailed(const std::optional<sdk::ads::AdError>& error, const Request& request);
    void RetryStep(const Request& request);
    void ForgetAd();
    void Draw(const NativeAdTemplate& nativeTemplate);

    std::string _adUnitID;
    bool _excludeFromAutoplay = false;
    bool _isNativeLoaded = false;
    std::shared_ptr<sdk::ads::NativeOverlayAd> _nativeAd;
    engine::RoutineHandle _adReloadRoutine;
    int32_t _adRequestsSent = kRetryCounterStart;

    engine::Ref<NativeAd> _owner;
    int32_t _index = -1;
  };

  // Editor data; a unit's, an option's and a template's place in its list is its index.
  std::vector<NativeAdUnit> _nativeAdUnits;
  std::vector<sdk::ads::NativeAdOptions> _nativeAdOptions;
  std::vector<NativeAdTemplate> _nativeAdTemplates;

  void LoadNativeAd(int32_t adIndex, int32_t optionsIndex, Callback onAdRequested = {},
                    Callback onLoadSuccess = {}, Callback onLoadFail = {});
  void LoadNativeAdAuto();
  void LoadNativeAdAtIndex(int32_t adIndex);
  void ShowNativeAd(int32_t adIndex, int32_t templateIndex, Callback onViewSuccess = {});
  // A negative index toggles every unit's drawing.
  void ToggleNativeAd(int32_t adIndex, bool show);
  bool IsAdAvailable(int32_t adIndex);
  void DestroyNativeAd(int32_t adIndex, bool stopReloading);
  // The unit at that place of the list, or null.
  NativeAdUnit* UnitAt(int32_t index);
  int32_t lastAdIndex() const { return _lastAdIndex; }

 private:
  int32_t AdIDIndex();
  int32_t NextUsable(int32_t from);
  Callback RetryStep(int32_t optionsIndex, Callback onAdRequested, Callback onLoadSuccess,
                     Callback onLoadFail);
  void ResetReloadRequests();
  // The unit, or null with a warning when the index lies outside the list.
  NativeAdUnit* Checked(int32_t index);
  void LogIndexed(const char* line, int32_t index, const NativeAdUnit& unit) const;

  int32_t _adIDIndex = 0;
  int32_t _lastAdIndex = 0;
  int32_t _adRequestsSent = kRetryCounterStart;
  engine::RoutineHandle _adReloadRoutine;
};

}  // namespace CorvaneAssets::AdMob
