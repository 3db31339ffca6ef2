#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "engine/time/Routine.h"

namespace CorvaneAssets::AdMob {

class AdManager;

// The panels around an ad: a timed loading panel, a wait panel held until hidden, a short
// notice that ads are still loading, and the no-internet panel with its shortcuts to the
// phone's Wi-Fi and mobile-data settings. Scenes bind these to buttons and to the ad manager's
// editor events. The loading and wait panels switch this component's own object with them.
class AdsLoading : public engine::Behaviour {
 public:
  // Editor data.
  float _noRewardedDuration = 0.0f;
  // The loading panel.
  engine::Ref<engine::GameObject> _noRewarded;
  // Builds a copy of the loading panel for the "ads are loading" notice.
  engine::Template _noRewardedTemplate;
  engine::Ref<engine::GameObject> _noInternet;
  engine::Ref<engine::GameObject> _wait;

  bool _isDisplayingLoading = false;
  bool _isDisplayingWait = false;
  // The wait for the network; it runs on the ad manager's object, which outlives these panels'
  // switching on and off.
  engine::RoutineHandle noInternetRoutine;

  void DisplayLoading();
  void HideLoading();
  void DisplayWait();
  void HideWait();
  void OnAdNotAvailable();
  void NotInternetClose();
  void OpenWifiSettingsScreen(bool isWifi);

  void OnDestroy() override;

 private:
  void ShowLoadingNotice();
  void ShowNoInternet();
  void StopNoInternetRoutine();
  void LogEvent(const std::string& eventName) const;

  engine::Ref<AdManager> _routineHost;
};

}  // namespace CorvaneAssets::AdMob
