/*
 * Assembles the splash screen: music, camera, background, logo, loading bar and privacy panel,
 * plus a debug overlay that outlives the scene. The Splash component is made early because the
 * builders store their widgets in its fields and bind listeners to it. Two tweens drive it from
 * outside: one cues the logo, the other moves the bar and its caption. The loading panel starts
 * hidden while the privacy panel is left showing, and the accept button calls into Splash before
 * closing the latter.
 */
#include "content/scenes/Splash.h"

#include <string>

#include "content/scenes/UiBuilders.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DebugConsole/Scripts/DebugHandler.h"
#include "game/DebugConsole/Scripts/DebugManager.h"
#include "game/Essentials/Policy Compliance Template/PolicyCompliance.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/Splash.h"
#include "packages/logconsole/LogConsole.h"
#include "packages/tween/TweenComponent.h"

namespace content {

namespace {

using CorvaneAssets::DebugController::DebugHandler;
using CorvaneAssets::DebugController::DebugManager;
using engine::Vector2;

using ui::ButtonWidget;
using ui::kCentre;
using ui::kTopLeft;
using ui::Picture;
using ui::RectOf;
using ui::Widget;

// The splash music is one long loop.
constexpr float kMusicSeconds = 60.0f;
// The bar fills over the shortest time the splash stays: the load's two waits.
constexpr float kBarSeconds = Splash::kLoadRequestDelay + 4.0f;
// Above every scene's own canvases.
constexpr int kDebugOverlayOrder = 1000;

// Splash texts keep the engine's own font size.
engine::Text& Label(const std::string& name, engine::GameObject& parent, Vector2 position,
                    Vector2 size, const std::string& text) {
  // Goes through Caption and passes no font size, unlike the shop's labels, which ask for 40.
  return ui::Caption(Widget(name, parent, position, size), text);
}

// A null parent leaves the canvas at the top level, as for the splash itself; the debug overlay
// passes a parent so that it shares that object's lifetime.
engine::GameObject& ScreenCanvas(const std::string& name, engine::Transform* parent) {
  auto& object = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  object.AddComponent<engine::Canvas>();
  object.AddComponent<engine::CanvasScaler>();
  return object;
}

// The game's music plays from the ads facade's persistent object, so it runs on past the splash;
// a splash without that source brings its own.
void BuildMusic(Splash& splash) {
  // Both the facade and an audio source on its object are required. If either is absent, control
  // falls through and a source is created below.
  if (const auto& ads = Mirthwood::Monetization::AdsManager::Instance; ads) {
    if (auto* source = ads->GetComponent<engine::AudioSource>()) {
      splash.music = source;
      return;
    }
  }
  auto& object = engine::GameObject::Create("Music");
  auto& music = object.AddComponent<engine::AudioSource>();
  music.clip = engine::AudioClip::Create("SplashMusic", kMusicSeconds);
  // Looping keeps the music going when the splash outlasts the clip's 60 seconds.
  music.loop = true;
  music.playOnAwake = true;
  splash.music = &music;
}

// Drops in and then sways, started a moment after the splash shows.
void BuildLogo(Splash& splash, engine::GameObject& canvas) {
  auto& logo = Widget("Logo", canvas, kCentre, {0.0f, 800.0f}, {600.0f, 600.0f});
  Picture(logo, "logo");
  splash.logoTransform = &RectOf(logo);
  splash.logoCanvasGroup = &logo.AddComponent<engine::CanvasGroup>();
  // Serves as a timer: the value running from 0 to 1 has no listener, and only its completion
  // after 0.1 seconds matters, when it calls AnimateLogoIn.
  auto& cue = logo.AddComponent<tween::TweenComponent>();
  cue.kind = tween::TweenComponent::Kind::Value;
  cue.from = {0.0f, 0.0f, 0.0f};
  cue.to = {1.0f, 0.0f, 0.0f};
  cue.useFrom = true;
  cue.duration = 0.1f;
  engine::Ref<Splash> ref(&splash);
  cue.onComplete.AddListener(splash, [ref] {
    if (ref) ref->AnimateLogoIn();
  });
}

void BuildLoadingPanel(Splash& splash, engine::GameObject& canvas) {
  // The panel holds the bar and the caption as siblings, so hiding the panel hides both while the
  // caption can still move independently of the bar.
  auto& panel = Widget("LoadingPanel", canvas, kCentre, {0.0f, -600.0f}, {900.0f, 200.0f});
  auto& bar = Widget("ProgressBar", panel, kCentre, {0.0f, 0.0f}, {800.0f, 40.0f});
  Picture(bar, "progress_back").SetRaycastTarget(false);
  auto& fillObject = Widget("FillBar", bar, kCentre, {0.0f, 0.0f}, {800.0f, 40.0f});
  auto& fill = Picture(fillObject, "progress_fill");
  // Filled mode is what makes the fill amount visible: the rectangle keeps its 800 width and only
  // the drawn share changes, starting from nothing.
  fill.SetType(engine::Image::Type::Filled);
  fill.SetFillAmount(0.0f);
  fill.SetRaycastTarget(false);
  auto& text = Label("ProgressText", panel, {-390.0f, 50.0f}, {120.0f, 50.0f}, "Loading...");
  // Splash receives both rectangles because UpdateTextPosition is handed only the progress value.
  splash.fillBarRectTransform = &RectOf(fillObject);
  splash.textRectTransform = &RectOf(text.gameObject());

  auto& progress = bar.AddComponent<tween::TweenComponent>();
  progress.kind = tween::TweenComponent::Kind::Value;
  progress.useFrom = true;
  progress.from = {0.0f, 0.0f, 0.0f};
  progress.to = {1.0f, 0.0f, 0.0f};
  // This length includes a fixed 4 seconds that must match the loadtime set in BuildSplash.
  // Changing one alone would make the bar finish early or late against the load.
  progress.duration = kBarSeconds;
  // Linear easing ties the bar to elapsed time: halfway through kBarSeconds the value is 0.5.
  progress.ease = tween::Ease::Linear;
  engine::Ref<Splash> splashRef(&splash);
  engine::Ref<engine::Image> fillRef(&fill);
  // One value feeds both widgets, so bar and caption stay in step. At 0.25 the bar is a quarter
  // full and the caption is placed for the same 0.25. Each Ref is tested separately, since either
  // object may go first.
  progress.onValue.AddListener(splash, [splashRef, fillRef](float value) {
    if (fillRef) fillRef->SetFillAmount(value);
    if (splashRef) splashRef->UpdateTextPosition(value);
  });
  // Hidden only after its children are complete; Splash gets the pointer so that it can show the
  // panel later.
  panel.SetActive(false);
  splash.loadingPanel = &panel;
}

void BuildPrivacyPanel(Splash& splash, engine::GameObject& canvas) {
  auto& panel = Widget("PrivacyPanel", canvas, kCentre, {0.0f, -150.0f}, {900.0f, 600.0f});
  Picture(panel, "privacy_panel");
  Label("PrivacyText", panel, {0.0f, 150.0f}, {800.0f, 200.0f},
        "By playing you agree to our privacy policy.");
  auto& link = ButtonWidget("PrivacyPolicyBTN", panel, {0.0f, 0.0f}, {500.0f, 100.0f});
  // The policy component sits on the link button itself, so the two are destroyed together.
  auto& policy = link.gameObject().AddComponent<PolicyCompliance>();
  engine::Ref<PolicyCompliance> policyRef(&policy);
  // The address is the button's argument, as the settings give it now.
  link.onClick.AddListener(policy, [policyRef, url = engine::Settings::Current().privacyUrl] {
    if (policyRef) policyRef->OpenURL(url);
  });
  auto& accept = ButtonWidget("AcceptBTN", panel, {0.0f, -180.0f}, {400.0f, 140.0f});
  engine::Ref<Splash> splashRef(&splash);
  engine::Ref<engine::GameObject> panelRef(&panel);
  // Splash hears of the acceptance before the panel closes. The panel's own Ref lets it close even
  // if the Splash component is gone.
  accept.onClick.AddListener(splash, [splashRef, panelRef] {
    if (splashRef) splashRef->AcceptBTN();
    if (panelRef) panelRef->SetActive(false);
  });
}

// Hands over a function that builds the console rather than a finished object, and the debug
// manager keeps it as its template.
engine::Template LogConsoleTemplate() {
  return engine::Template("LogConsole", []() -> engine::GameObject& {
    auto& console = engine::GameObject::Create("LogConsole");
    console.AddComponent<logconsole::LogConsole>();
    return console;
  });
}

// The debug switch lives for the whole run: a copy made at every "GamePlay" load would switch
// the console off again after a tester had switched it on. Its touch area is a small invisible
// patch in the top-left corner, clear of every scene's buttons.
void BuildDebugController() {
  auto& root = engine::GameObject::Create("DebugController");
  auto& manager = root.AddComponent<DebugManager>();
  manager.HoldDuration = 3.0f;
  manager._behaviour = DebugManager::Behaviour::Normal;
  manager._debugConsole = LogConsoleTemplate();
  // Parented to the root, so marking the root persistent below carries the overlay and its touch
  // area along.
  auto& overlay = ScreenCanvas("DebugOverlay", &root.transform());
  overlay.GetComponent<engine::Canvas>()->SetSortingOrder(kDebugOverlayOrder);
  // The offset is half the size, 20 of 40 and 15 of 30, which for a centred pivot lays the patch
  // flush with the corner.
  auto& area = Widget("DebugTouchArea", overlay, kTopLeft, {20.0f, -15.0f}, {40.0f, 30.0f});
  // Only the alpha is zero. Raycasts are not switched off here, unlike on the background, because
  // the handler added next needs the touches.
  Picture(area, "").SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
  area.AddComponent<DebugHandler>();
  engine::DontDestroyOnLoad(root);
}

}  // namespace

void BuildSplash(engine::Scene) {
  BuildDebugController();
  auto& root = engine::GameObject::Create("Splash");
  auto& splash = root.AddComponent<Splash>();
  // Counterpart of the 4 seconds inside kBarSeconds; change them together.
  splash.loadtime = 4.0f;
  auto& camera = engine::GameObject::Create("SplashCamera");
  camera.AddComponent<engine::Camera>();
  BuildMusic(splash);
  auto& canvas = ScreenCanvas("Canvas", nullptr);
  auto& background =
      engine::GameObject::CreateWith<engine::RectTransform>("Background", &canvas.transform());
  // Stretched between the canvas's corners with no extra size, so the picture covers whatever size
  // the canvas takes.
  RectOf(background).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  RectOf(background).SetSizeDelta({0.0f, 0.0f});
  Picture(background, "splash_background").SetRaycastTarget(false);
  // These follow the background, which is therefore the first child of the canvas, with the logo
  // and the panels after it.
  BuildLogo(splash, canvas);
  BuildLoadingPanel(splash, canvas);
  BuildPrivacyPanel(splash, canvas);
}

}  // namespace content
