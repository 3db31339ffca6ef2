#include "content/scenes/AdPanels.h"

#include <string>

#include "content/scenes/UiBuilders.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/AdMob/AdManager.h"
#include "game/AdMob/AdsLoading.h"
#include "game/Cross_btn.h"
#include "game/Scripts/BlinkingDots.h"
#include "game/Scripts/InternetCheck.h"

namespace content {
namespace {

using CorvaneAssets::AdMob::AdManager;
using CorvaneAssets::AdMob::AdsLoading;
using engine::Vector2;

// Above the HUD's canvas (0); the notice goes above the panels.
constexpr int kPanelsOrder = 10;
constexpr int kNoticeOrder = 11;
constexpr float kLoadingSeconds = 2.0f;

using ui::Cover;
using ui::Widget;

engine::GameObject& Canvas(const std::string& name, int sortingOrder) {
  auto& object = engine::GameObject::CreateWith<engine::RectTransform>(name);
  object.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
  object.AddComponent<engine::CanvasScaler>();
  return object;
}

// A panel covering its parent; its backdrop takes the taps meant for what lies under it.
engine::GameObject& Panel(const std::string& name, engine::GameObject& parent,
                          bool blocksTouches = true) {
  auto& object = ui::Stretched(name, parent);
  ui::Picture(object, name).SetRaycastTarget(blocksTouches);
  return object;
}

engine::Text& Label(const std::string& name, engine::GameObject& parent, Vector2 position,
                    const std::string& text) {
  return ui::Label(name, parent, ui::kCentre, position, {800.0f, 120.0f}, text, 56);
}

// A button that calls `call` on `target` while it exists.
template <class T, class Fn>
engine::Button& ButtonTo(const std::string& name, engine::GameObject& parent, Vector2 position,
                         T& target, Fn call) {
  auto& button = ui::ButtonWidget(name, parent, position, {420.0f, 140.0f});
  ui::Bind(button, target, call);
  return button;
}

// Three dots below the panel's text that pop in turn on real time while the panel is up.
void AddDots(engine::GameObject& panel) {
  auto& dots = panel.AddComponent<BlinkingDots>();
  engine::RectTransform* cones[3] = {};
  for (int i = 0; i < 3; ++i) {
    auto& dot = Widget("Dot" + std::to_string(i + 1), panel, {-100.0f + 100.0f * i, -150.0f},
                       {60.0f, 60.0f});
    auto& image = dot.AddComponent<engine::Image>();
    image.SetSprite("cone");
    image.SetRaycastTarget(false);
    cones[i] = &ui::RectOf(dot);
  }
  dots.cone1 = cones[0];
  dots.cone2 = cones[1];
  dots.cone3 = cones[2];
}

// The "ads are loading" notice: the loading panel's look on a canvas of its own, so a copy
// shows wherever it is made. It only tells; touches go through it.
engine::GameObject& BuildLoadingNotice() {
  auto& canvas = Canvas("AdsLoadingNotice", kNoticeOrder);
  auto& panel = Panel("NoRewardedNotice", canvas, false);
  Label("NoticeText", panel, {0.0f, 0.0f}, "Loading Ads...");
  return canvas;
}

void BuildToolkitPanels(engine::GameObject& canvas) {
  auto& host =
      engine::GameObject::CreateWith<engine::RectTransform>("AdsLoading", &canvas.transform());
  Cover(host);
  auto& panels = host.AddComponent<AdsLoading>();
  panels._noRewardedDuration = kLoadingSeconds;
  auto& noRewarded = Panel("NoRewarded", host);
  Label("LoadingText", noRewarded, {0.0f, 0.0f}, "Loading Ads...");
  noRewarded.SetActive(false);
  panels._noRewarded = &noRewarded;
  panels._noRewardedTemplate = engine::Template("AdsLoadingNotice", BuildLoadingNotice);
  auto& wait = Panel("Wait", host);
  Label("WaitText", wait, {0.0f, 0.0f}, "Please wait...");
  wait.SetActive(false);
  AddDots(wait);
  panels._wait = &wait;
  // The panels' own object is shown only with the loading or the wait panel.
  host.SetActive(false);

  auto& noInternet = Panel("NoInternet", canvas);
  Label("NoInternetText", noInternet, {0.0f, 250.0f}, "No internet connection");
  ButtonTo("WifiBTN", noInternet, {-250.0f, -100.0f}, panels,
           [](AdsLoading& p) { p.OpenWifiSettingsScreen(true); });
  ButtonTo("DataBTN", noInternet, {250.0f, -100.0f}, panels,
           [](AdsLoading& p) { p.OpenWifiSettingsScreen(false); });
  auto& close = ButtonTo("NoInternetCloseBTN", noInternet, {0.0f, -300.0f}, panels,
                         [](AdsLoading& p) { p.NotInternetClose(); });
  noInternet.SetActive(false);
  // The panel comes up unasked; a tap meant for the game must not close it at once.
  close.gameObject().AddComponent<Cross_btn>();
  panels._noInternet = &noInternet;

  AdManager* manager = AdManager::Main.get();
  if (!manager) {
    engine::Debug::LogWarning("GamePlay: no AdManager; the ad panels are not wired to it");
    return;
  }
  // Tied to the panels, so the persistent manager never calls into an unloaded scene.
  const engine::Ref<AdsLoading> ref(&panels);
  manager->_onAdNotAvailable.AddListener(panels, [ref] {
    if (ref) ref->OnAdNotAvailable();
  });
  manager->_onInstantAdLoading.AddListener(panels, [ref] {
    if (ref) ref->DisplayWait();
  });
  manager->_onInstantAdFinished.AddListener(panels, [ref] {
    if (ref) ref->HideWait();
  });
}

void BuildInternetPopup(engine::GameObject& canvas) {
  auto& object =
      engine::GameObject::CreateWith<engine::RectTransform>("InternetCheck", &canvas.transform());
  Cover(object);
  auto& check = object.AddComponent<InternetCheck>();
  auto& popup = Panel("NoInternetPopup", object);
  Label("PopupText", popup, {0.0f, 200.0f}, "Please turn on WiFi or mobile data");
  ButtonTo("InternetRetryBTN", popup, {0.0f, -200.0f}, check,
           [](InternetCheck& c) { c.Ok_Button(); });
  popup.SetActive(false);
  check.popupPanel = &popup;
  auto& connecting = Panel("ConnectingPanel", object);
  Label("ConnectingText", connecting, {0.0f, 0.0f}, "Connecting...");
  connecting.SetActive(false);
  check.connectingPanel = &connecting;
}

}  // namespace

void BuildAdPanels() {
  auto& canvas = Canvas("AdsCanvas", kPanelsOrder);
  BuildToolkitPanels(canvas);
  BuildInternetPopup(canvas);
}

}  // namespace content
