/*
 * Reads ad-placement settings from remote configuration through two helpers, one for numbers and
 * one for switches. Each getter passes its own key and keeps no copy of the result. Without a
 * Firebase manager the helpers fall back to 0 and false, so callers need no check of their own.
 */
#include "game/Scripts/Session.h"

#include <string>

#include "game/Firebase/FirebaseManager.h"

namespace {

// A result of 0 can mean either a configured 0 or no manager; callers cannot tell which.
int64_t RemoteLong(const std::string& key) {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  return firebase ? firebase->GetLong(key) : 0;
}

bool RemoteBool(const std::string& key) {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  return firebase && firebase->GetBool(key);
}

}  // namespace

int64_t Session::LevelWinAdExclude() const {
  return RemoteLong("LevelWinAdExclude");
}

int64_t Session::LevelFailAdExclude() const {
  return RemoteLong("LevelFailAdExclude");
}

int64_t Session::RestartBTN_AdOnLevel() const {
  return RemoteLong("RestartBTN_AdOnLevel");
}

// The preference key UNLOCKCHALLENGE_MODE has the same spelling, but this reads the remote value,
// not the saved one.
int64_t Session::UnlockChallengeMode() const {
  return RemoteLong("UnlockChallengeMode");
}

bool Session::Restart_AdOn() const {
  return RemoteBool("Restart_AdOn");
}

bool Session::StoreBackAd() const {
  return RemoteBool("StoreBackAd");
}

bool Session::SettingBackAd() const {
  return RemoteBool("SettingBackAd");
}

bool Session::InteriorBackAd() const {
  return RemoteBool("InteriorBackAd");
}

bool Session::Level_5_CutSceneAd() const {
  return RemoteBool("Level_5_CutSceneAd");
}

void Session::Awake() {
  if (!Instance) Instance = this;
}

void Session::InterstitialTimerAdStart() {}
