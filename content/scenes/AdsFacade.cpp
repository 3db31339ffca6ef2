/*
 * Adds the ads facade to the services object, gives it a dimmed overlay to show while an ad is
 * coming, and puts a looping music source beside it. BuildOverlay nests the overlay under a canvas
 * of its own and returns the overlay, not the canvas, so the facade switches only the picture and
 * its dots.
 */
#include "content/scenes/AdsFacade.h"

#include <string>

#include "content/scenes/UiBuilders.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/BlinkingDots.h"

namespace content {
namespace {

// Above the gameplay scene's canvases, so nothing under it takes a tap while an ad is coming.
constexpr int kOverlaySortingOrder = 100;
constexpr float kAdLoadingWait = 1.0f;
constexpr float kMusicSeconds = 90.0f;
constexpr float kDotSize = 60.0f;
constexpr float kDotSpacing = 100.0f;

engine::RectTransform& Dot(const std::string& name, engine::GameObject& parent, float x) {
  auto& dot = ui::Widget(name, parent, {x, 0.0f}, {kDotSize, kDotSize});
  auto& image = dot.AddComponent<engine::Image>();
  image.SetSprite("cone");
  // The dots are decoration, so they take no taps; a touch on one falls through to the backdrop
  // behind it.
  image.SetRaycastTarget(false);
  return ui::RectOf(dot);
}

// Three dots that pop in turn on real time while the overlay is up, game time held or not.
void AddDots(engine::GameObject& overlay) {
  auto& dots = overlay.AddComponent<BlinkingDots>();
  dots.cone1 = &Dot("Dot1", overlay, -kDotSpacing);
  dots.cone2 = &Dot("Dot2", overlay, 0.0f);
  dots.cone3 = &Dot("Dot3", overlay, kDotSpacing);
}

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
  // Switched off before the dots are added, so BlinkingDots has its three cones by the time the
  // overlay is first shown.
  overlay.SetActive(false);
  AddDots(overlay);
  return overlay;
}

}  // namespace

void BuildAdsFacade(engine::GameObject& services) {
  auto& facade = services.AddComponent<Mirthwood::Monetization::AdsManager>();
  facade.adLoading = &BuildOverlay(services);
  facade.adLoadingWait = kAdLoadingWait;
  auto& music = services.AddComponent<engine::AudioSource>();
  // The clip is made from a name and a length of 90 seconds, and with loop set it starts over at
  // its end.
  music.clip = engine::AudioClip::Create("Music", kMusicSeconds);
  music.loop = true;
}

}  // namespace content
