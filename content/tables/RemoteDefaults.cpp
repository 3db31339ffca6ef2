/*
 * Supplies the remote configuration values that apply before any are fetched, as a list of key,
 * text and type.
 */
#include "content/tables/RemoteDefaults.h"

namespace content {

// Values are stored as text and the type says how to read it, so the two must agree: "30" goes
// with Long, "true" with Bool. Keys must match the remote ones exactly. SplashSceneAd is the one
// switch that starts off.
std::vector<CorvaneAssets::Firebase::FirebaseManager::DefaultValue> RemoteDefaults() {
  using Type = CorvaneAssets::Firebase::FirebaseManager::DefaultValue::ValueType;
  // Ads on, but the first levels stay clean so a new player gets into the game first.
  return {
      {"LevelWinAdExclude", "2", Type::Long},
      {"LevelFailAdExclude", "2", Type::Long},
      {"InterstitialTimer", "30", Type::Long},
      {"UnlockChallengeMode", "5", Type::Long},
      {"AppOpenShow_ClassicLevel", "2", Type::Long},
      {"RestartBTN_AdOnLevel", "3", Type::Long},
      {"AllAds", "true", Type::Bool},
      {"AppOpenAd_On", "true", Type::Bool},
      {"Restart_AdOn", "true", Type::Bool},
      {"StoreBackAd", "true", Type::Bool},
      {"SettingBackAd", "true", Type::Bool},
      {"InteriorBackAd", "true", Type::Bool},
      {"Level_5_CutSceneAd", "true", Type::Bool},
      {"InterstitialAdTimerOn", "true", Type::Bool},
      {"SplashAdSessionExclude", "1", Type::Long},
      {"SplashSceneAd", "false", Type::Bool},
  };
}

}  // namespace content
