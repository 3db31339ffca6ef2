#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/AdMob/AdManager.h"
#include "game/AdMob/LoadingTypes.h"

namespace engine {
class Button;
}

namespace CorvaneAssets::AdMob {

// What the interstitial, rewarded and rewarded-interstitial buttons share: a UI button on the
// same object that loads its ad as its loading type says, can be pressed only while the
// toolkit can serve ads, and shows the ad through the ad manager when clicked. Every result
// raises one of the button's own events, so a scene reacts to an ad without code.
class AdButton : public engine::Behaviour {
 public:
  using Callback = AdManager::Callback;

  // Editor data.
  int32_t _adIndex = -1;
  LoadingTypes _loadingType = LoadingTypes::Custom;
  bool _reload = false;
  engine::Event<> _onAdRequested;
  engine::Event<> _onLoadSuccess;
  engine::Event<> _onLoadFail;
  engine::Event<> _onAdOpen;
  engine::Event<> _onAdClose;
  engine::Event<> _onViewSuccess;
  engine::Event<> _onViewFail;

  void LoadAd();
  // The click.
  void DisplayAd();
  void SetIndex(int32_t adIndex) { _adIndex = adIndex; }
  void SetReload(bool reload) { _reload = reload; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 protected:
  explicit AdButton(std::string kind) : _kind(std::move(kind)) {}

  virtual void Load(AdManager& manager) = 0;
  virtual void Show(AdManager& manager) = 0;
  virtual void Instant(AdManager& manager) = 0;

  // Raises the event of this button when the result comes, while the button still exists.
  template <class Self>
  static Callback Raise(Self& self, std::type_identity_t<engine::Event<> Self::*> event) {
    return [button = engine::Ref<Self>(&self), event] {
      if (button) (button.get()->*event).Invoke();
    };
  }

  engine::Ref<engine::Button> _button;
  bool _canShowAd = false;

 private:
  AdManager* Manager(const char* what) const;

  const std::string _kind;
};

}  // namespace CorvaneAssets::AdMob
