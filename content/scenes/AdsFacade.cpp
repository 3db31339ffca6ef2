#include "content/scenes/AdsFacade.h"

#include "content/scenes/UiBuilders.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Monetization/AdsManager.h"

namespace content {
namespace {

// Above the gameplay scene's canvases, so nothing under it takes a tap while an ad is coming.
constexpr int kOverlaySortingOrder = 100;
constexpr float kAdLoadingWait = 1.0f;
constexpr float kMusicSeconds = 90.0f;

engine::GameObject& BuildOverlay(engine::GameObject& services) {
  auto& canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("AdLoadingCanvas",
                                                                             &services.transform());
  canvasObject.AddComponent<engine::Canvas>().SetSortingOrder(kOverlaySortingOrder);
  auto& overlay =
      engine::GameObject::CreateWith<engine::RectTransform>("AdLoading", &canvasObject.transform());
  ui::Cover(overlay);
  auto& dim = overlay.AddComponent<engine::Image>();
  dim.SetSprite("ad_loading");
  dim.SetColor({0.0f, 0.0f, 0.0f, 0.6f});
  overlay.SetActive(false);
  return overlay;
}

}  // namespace

void BuildAdsFacade(engine::GameObject& services) {
  auto& facade = services.AddComponent<Mirthwood::Monetization::AdsManager>();
  facade.adLoading = &BuildOverlay(services);
  facade.adLoadingWait = kAdLoadingWait;
  auto& music = services.AddComponent<engine::AudioSource>();
  music.clip = engine::AudioClip::Create("Music", kMusicSeconds);
  music.loop = true;
}

}  // namespace content
