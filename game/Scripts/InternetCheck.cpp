/*
 * Decides once at scene start whether the current level needs a connection and, if so, keeps a
 * popup up until the device is online. CheckInternet reads the mode and level, shows the popup and
 * starts InternetWatch, which polls and then hides both panels. Ok_Button tests the connection at
 * once: success closes the popup and stops the watch, failure shows the connecting panel for a
 * moment while the watch runs on. The handle internetCheckCoroutine is shared by these paths and
 * is cleared when the watch ends or is stopped.
 */
#include "game/Scripts/InternetCheck.h"

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "packages/tween/Tweening.h"

namespace {

constexpr float kWatchInterval = 1.0f;
constexpr float kConnectingSeconds = 3.0f;

// A scene without a detector counts as offline, so the popup can appear there and the watch then
// waits for a detector that reports a connection.
bool Online() {
  auto& detector = CorvaneAssets::Networking::ConnectionDetector::Main;
  return detector && detector->Available();
}

GameManager* Game() {
  return Refrence::Instance ? Refrence::Instance->GameManager.get() : nullptr;
}

void LogEvent(const std::string& name) {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (!firebase) {
    engine::Debug::LogWarning("InternetCheck: no FirebaseManager, event not logged: " + name);
    return;
  }
  firebase->LogEvent(name);
}

void SetShown(const engine::Ref<engine::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

// Only even levels ask for a connection, and in the main mode only from level 4 on.
bool LevelAsksForInternet(bool challenge, int32_t level) {
  // Level 3 passes in neither mode, level 2 asks in time trials alone, and level 4 asks in both.
  if (level % 2 != 0) return false;
  return challenge || level >= 4;
}

}  // namespace

void InternetCheck::Start() {
  CheckInternet();
}

void InternetCheck::CheckInternet() {
  if (Online()) return;
  GameManager* game = Game();
  if (!game) {
    engine::Debug::LogWarning("InternetCheck: no GameManager to read the level from", this);
    return;
  }
  const bool challenge = SaveStaticData::isTimeTrials;
  const int32_t level = challenge ? game->ChallengeLevel() : game->ClassicLevel();
  if (!LevelAsksForInternet(challenge, level)) return;
  SetShown(popupPanel, true);
  if (!challenge) LogEvent(engine::Format("level_{0}_no_internet_visit", level));
  // Testing running() keeps a second CheckInternet from starting another watch beside the one
  // still polling.
  if (!internetCheckCoroutine.running()) internetCheckCoroutine = StartCoroutine(InternetWatch());
}

// The connection is tested before the first wait, so a device already back online closes the
// panels without a second's delay.
engine::Routine InternetCheck::InternetWatch() {
  const engine::WaitForSeconds interval(kWatchInterval);
  while (!Online()) co_await interval;
  SetShown(popupPanel, false);
  SetShown(connectingPanel, false);
  internetCheckCoroutine = {};
}

void InternetCheck::Ok_Button() {
  // The retry names the main-mode level in either mode.
  if (GameManager* game = Game())
    LogEvent(engine::Format("level_{0}_internet_retry_click", game->ClassicLevel()));
  else
    engine::Debug::LogWarning("InternetCheck: no GameManager, retry not logged", this);
  if (Online()) {
    SetShown(popupPanel, false);
    StopInternetCoroutine();
    return;
  }
  engine::Debug::Log("Internet still OFF, please enable WiFi/Data.", this);
  SetShown(connectingPanel, true);
  // The callback holds its own reference to the panel, so it does not go through this object when
  // it fires after 3 s.
  tween::DelayedCall(*this, kConnectingSeconds,
                     [panel = connectingPanel] { SetShown(panel, false); });
}

void InternetCheck::StopInternetCoroutine() {
  if (!internetCheckCoroutine) return;
  StopCoroutine(internetCheckCoroutine);
  internetCheckCoroutine = {};
}
