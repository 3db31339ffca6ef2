#include "content/scenes/Services.h"

#include "content/scenes/AdToolkit.h"
#include "content/tables/RemoteDefaults.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/Session.h"

namespace content {

engine::GameObject& BuildServices() {
  auto& services = engine::GameObject::Create("Services");
  // Hidden while it is configured: the analytics manager reads its default table when it wakes.
  services.SetActive(false);
  services.AddComponent<CorvaneAssets::Firebase::FirebaseManager>()._defaultValues =
      RemoteDefaults();
  services.AddComponent<CorvaneAssets::Networking::ConnectionDetector>();
  BuildAdToolkit(services);
  services.AddComponent<Mirthwood::Monetization::AdsManager>();
  services.AddComponent<Session>();
  engine::DontDestroyOnLoad(services);
  services.SetActive(true);
  return services;
}

}  // namespace content
