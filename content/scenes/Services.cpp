/*
 * Puts the run's long-lived components on one object and hands them their settings. The object is
 * created, switched off, filled, marked to survive scene loads and only then switched on, so the
 * values assigned here are in place before the components wake. The ad toolkit, ads facade and
 * mixer builders are given the same object.
 */
#include "content/scenes/Services.h"

#include "content/scenes/AdToolkit.h"
#include "content/scenes/AdsFacade.h"
#include "content/tables/RemoteDefaults.h"
#include "content/tables/SoundMixers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Settings.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/Session.h"
#include "game/revenue/GameAnalyticsManager.h"
#include "game/revenue/SolarEngineManager.h"
#include "sdk/attribution/Attribution.h"

namespace content {

engine::GameObject& BuildServices() {
  auto& services = engine::GameObject::Create("Services");
  // Hidden while it is configured: the analytics manager reads its default table when it wakes.
  services.SetActive(false);
  services.AddComponent<CorvaneAssets::Firebase::FirebaseManager>()._defaultValues =
      RemoteDefaults();
  auto& detector = services.AddComponent<CorvaneAssets::Networking::ConnectionDetector>();
  detector._networkCheckDelay = 5.0f;
  detector._probeUrl = engine::Settings::Current().probeUrl;
  BuildAdToolkit(services);
  BuildAdsFacade(services);
  services.AddComponent<Session>();
  services.AddComponent<Mirthwood::MMP::SolarEngineManager>().appKey =
      sdk::attribution::Attribution::AppKeyFromSettings();
  services.AddComponent<GameAnalyticsManager>();
  AddAudioMixerManager(services);
  engine::DontDestroyOnLoad(services);
  // Stays last: a component added or a field set below this line would miss the wake-up.
  services.SetActive(true);
  return services;
}

}  // namespace content
