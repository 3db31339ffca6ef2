#include "game/AdMob/AdsLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/os/AndroidBridge.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Text.h"
#include "game/AdMob/AdManager.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Firebase/FirebaseManager.h"

namespace CorvaneAssets::AdMob {
namespace {

using Networking::ConnectionDetector;

constexpr float kNoticeSeconds = 1.25f;
constexpr const char* kNoticeText = "Ads are loading..";

bool InternetReachable() {
  return ConnectionDetector::Main && ConnectionDetector::Main->InternetReachable();
}

void SetShown(const engine::Ref<engine::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

// Waits for the device to report a network, then says so and takes the panel away. It runs on
// another object, so it holds only a weak handle to the panels and ends when they are gone.
engine::Routine WaitForInternet(engine::Ref<AdsLoading> panels) {
  const engine::WaitUntil reachable([panels] { return !panels || InternetReachable(); });
  co_await reachable;
  if (!panels) co_return;
  if (Firebase::FirebaseManager::Main)
    Firebase::FirebaseManager::Main->LogEvent("internet_connected", panels.get());
  SetShown(panels->_noInternet, false);
}

}  // namespace

void AdsLoading::LogEvent(const std::string& eventName) const {
  if (!Firebase::FirebaseManager::Main) {
    engine::Debug::LogWarning("AdsLoading: no FirebaseManager, event not logged: " + eventName,
                              this);
    return;
  }
  Firebase::FirebaseManager::Main->LogEvent(eventName, this);
}

void AdsLoading::DisplayLoading() {
  if (_isDisplayingLoading) return;
  _isDisplayingLoading = true;
  gameObject().SetActive(true);
  SetShown(_noRewarded, true);
  Invoke(
      "HideLoading",
      [self = engine::Ref<AdsLoading>(this)] {
        if (self) self->HideLoading();
      },
      _noRewardedDuration);
}

void AdsLoading::HideLoading() {
  gameObject().SetActive(false);
  SetShown(_noRewarded, false);
  _isDisplayingLoading = false;
}

void AdsLoading::DisplayWait() {
  if (_isDisplayingWait) return;
  _isDisplayingWait = true;
  gameObject().SetActive(true);
  SetShown(_wait, true);
}

void AdsLoading::HideWait() {
  gameObject().SetActive(false);
  SetShown(_wait, false);
  _isDisplayingWait = false;
}

void AdsLoading::OnAdNotAvailable() {
  if (!ConnectionDetector::Main) {
    engine::Debug::LogWarning("AdsLoading: no ConnectionDetector to tell why no ad came", this);
    return;
  }
  if (InternetReachable()) {
    ShowLoadingNotice();
    return;
  }
  ShowNoInternet();
}

void AdsLoading::ShowLoadingNotice() {
  engine::GameObject* notice = engine::Instantiate(_noRewardedTemplate);
  if (!notice) return;
  engine::Destroy(notice, kNoticeSeconds);
  // A copy made while its text is hidden has nowhere to show the notice.
  engine::Text* text = notice->GetComponentInChildren<engine::Text>();
  if (!text) {
    engine::Debug::LogWarning("AdsLoading: the notice " + notice->name() + " has no shown text",
                              this);
    return;
  }
  text->SetText(kNoticeText);
}

void AdsLoading::ShowNoInternet() {
  SetShown(_noInternet, true);
  LogEvent("no_internet_visit");
  StopNoInternetRoutine();
  // Not on this object: hiding the loading or wait panel switches it off, which would end the
  // wait with the panel still up.
  _routineHost = AdManager::Main;
  if (!_routineHost) {
    engine::Debug::LogWarning("AdsLoading: no AdManager to wait for the network on", this);
    return;
  }
  noInternetRoutine = _routineHost->StartCoroutine(WaitForInternet(engine::Ref<AdsLoading>(this)));
}

void AdsLoading::StopNoInternetRoutine() {
  if (_routineHost) _routineHost->StopCoroutine(noInternetRoutine);
  noInternetRoutine = {};
}

void AdsLoading::NotInternetClose() {
  SetShown(_noInternet, false);
}

void AdsLoading::OpenWifiSettingsScreen(bool isWifi) {
  if (engine::Application::platform() != engine::RuntimePlatform::Android) {
    engine::Debug::LogWarning("Wi-Fi settings can only be opened on Android devices.", this);
    return;
  }
  LogEvent(isWifi ? "wifi_click" : "data_click");
  const engine::AndroidIntent intent{isWifi ? "android.settings.WIFI_SETTINGS"
                                            : "android.settings.DATA_ROAMING_SETTINGS"};
  const engine::AndroidResult result = engine::AndroidBridge::StartActivity(intent);
  if (!result) engine::Debug::LogWarning("Wifie Exception: " + result.message, this);
}

void AdsLoading::OnDestroy() {
  // The wait belongs to these panels: it does not outlive their scene.
  StopNoInternetRoutine();
}

}  // namespace CorvaneAssets::AdMob
