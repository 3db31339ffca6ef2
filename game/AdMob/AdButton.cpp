/*
 * Ties a UI button to the ad manager. Awake hooks the click to DisplayAd, and Awake or OnEnable
 * starts the load when the loading type says so. The subclass supplies Load, Show and Instant;
 * without a manager none of them is called and a warning is logged.
 */
#include "game/AdMob/AdButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/ui/Button.h"

namespace CorvaneAssets::AdMob {

AdManager* AdButton::Manager(const char* what) const {
  if (!AdManager::Main) engine::Debug::LogWarning(_kind + ": no AdManager, cannot " + what, this);
  return AdManager::Main.get();
}

void AdButton::LoadAd() {
  if (AdManager* manager = Manager("load")) Load(*manager);
}

void AdButton::DisplayAd() {
  AdManager* manager = Manager("show");
  if (!manager) return;
  if (_loadingType != LoadingTypes::Instant) {
    Show(*manager);
    return;
  }
  // An instant load needs a unit of its own; the automatic -1 names none.
  if (_adIndex < 0) {
    engine::Debug::LogWarning(
        _kind + ": an instant ad needs an ad index of 0 or more, not " + std::to_string(_adIndex),
        this);
    return;
  }
  Instant(*manager);
}

void AdButton::Awake() {
  _button = GetComponent<engine::Button>();
  if (_button) {
    _button->onClick.AddListener(*this, [self = engine::Ref<AdButton>(this)] {
      if (self) self->DisplayAd();
    });
  } else {
    engine::Debug::LogWarning(_kind + ": no Button on " + gameObject().name(), this);
  }
  if (_loadingType == LoadingTypes::Awake) LoadAd();
}

void AdButton::OnEnable() {
  if (_loadingType == LoadingTypes::Enable) LoadAd();
}

void AdButton::Update() {
  _canShowAd = AdManager::Main && AdManager::Main->CanShowAd();
  // Follows the manager every frame, so an interactable flag set elsewhere lasts until the next
  // Update. Writing only on a difference spares needless calls.
  if (_button && _button->interactable() != _canShowAd) _button->SetInteractable(_canShowAd);
}

}  // namespace CorvaneAssets::AdMob
