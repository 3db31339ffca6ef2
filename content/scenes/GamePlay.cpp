/*
 * Builds the gameplay scene in code: the game's controllers, the cameras, the guide lights, audio,
 * the cockpit, the whole UI and the ad panels. BuildGamePlay creates the controllers on one root
 * object and publishes them through the locator, then passes them to the helpers, which create
 * objects and store pointers to them in the controllers' fields. Buttons reach their targets
 * through Bind, and the win and fail panels through events. The order of building matters: BuildUi
 * needs the shop, tutorial, camera handle and audio to exist already, and sibling order in the
 * canvases decides what is drawn on top.
 */
#include "content/scenes/GamePlay.h"

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/levels/ForkLiftLevel.h"
#include "content/scenes/AdPanels.h"
#include "content/scenes/ShopPanel.h"
#include "content/scenes/TutorialHints.h"
#include "content/scenes/UiBuilders.h"
#include "content/tables/ClipTable.h"
#include "content/tables/SteeringLayout.h"
#include "content/templates/CockpitItems.h"
#include "content/templates/Vehicles.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Cross_btn.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Essentials/Audio System/Scripts/Main/Settings.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraMeshToggle.h"
#include "game/Scripts/CameraMouseRotation.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/ConeUIAnimation.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GameAction.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/PanelAnimation.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/Shop.h"
#include "game/Scripts/Timer.h"
#include "game/Scripts/Tutorial.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/VehicleSound.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TweenComponent.h"
#include "packages/vcam/Brain.h"
#include "packages/vcam/Composer.h"
#include "packages/vcam/FollowOffset.h"
#include "packages/vcam/VirtualCamera.h"

namespace content {

namespace {

using engine::Vector2;
using engine::Vector3;
using Mirthwood::Essentials::Audio::AudioManager;
using SoundSettings = Mirthwood::Essentials::Audio::Settings;

using ui::Bind;
using ui::ButtonWidget;
using ui::ImageWidget;
using ui::kBottomLeft;
using ui::kBottomRight;
using ui::kCentre;
using ui::kTop;
using ui::kTopLeft;
using ui::kTopRight;
using ui::Label;
using ui::Picture;
using ui::RectOf;
using ui::Stretched;
using ui::Widget;

// Makes the event switch the panel on. The listener is tied to the panel and also tests a Ref
// before using it, so an event raised after the panel is gone does nothing. It only shows; hiding
// is left to others.
void Show(engine::Event<>& event, engine::GameObject& panel) {
  engine::Ref<engine::GameObject> ref(&panel);
  event.AddListener(panel, [ref] {
    if (ref) ref->SetActive(true);
  });
}

// A one-shot effect that stays idle until something plays it. It emits for up to one second and
// each particle lives one second, so the last ones can vanish about two seconds after the start.
engine::ParticleSystem& Burst(const std::string& name, engine::Transform* parent) {
  auto& object = engine::GameObject::Create(name, parent);
  auto& particles = object.AddComponent<engine::ParticleSystem>();
  particles.playOnAwake = false;
  particles.looping = false;
  particles.duration = 1.0f;
  particles.startLifetime = 1.0f;
  return particles;
}

// Each source gets a child object of its own, so one can be stopped or changed without touching
// the others. None plays on waking; the audio manager's users start them.
engine::AudioSource& Source(const std::string& name, engine::GameObject& parent, bool loop) {
  auto& object = engine::GameObject::Create(name, &parent.transform());
  auto& source = object.AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  source.loop = loop;
  return source;
}

// One source plays one-shot effects and does not loop; the other five hold continuous sounds and
// do. BuildSettingsPanel later copies these pointers, so every source has to be assigned before
// the UI is built.
AudioManager& BuildAudio() {
  auto& root = engine::GameObject::Create("AudioManager");
  auto& audio = root.AddComponent<AudioManager>();
  audio.audio_Clips = ClipTable();
  audio.m_sfxAudioSource = &Source("Sfx", root, false);
  audio.audioSource_ForIdleVehicle = &Source("IdleVehicle", root, true);
  audio.audioSource_ForRunningVehicle = &Source("RunningVehicle", root, true);
  audio.audioSource_ForPoliceSRN = &Source("PoliceSiren", root, true);
  audio.audioSource_Truck = &Source("TruckReverse", root, true);
  audio.m_rollingBallAudioSource = &Source("RollingBall", root, true);
  return audio;
}

// Roadside scenery this close to the cockpit camera is hidden, so it never fills the view. The
// camera does not see the volume's layer, so it stays out of taps on the cockpit's 3-D buttons.
void AddSceneryHider(engine::GameObject& camera) {
  constexpr float kHideRadius = 6.0f;
  // Kinematic, so the body goes where the camera's transform goes and is not moved by gravity or
  // collisions. The trigger sphere sits on a child because it needs a layer different from the
  // camera's own.
  camera.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  camera.AddComponent<CameraMeshToggle>().targetLayer = kSceneryLayer;
  auto& volume = engine::GameObject::Create("SceneryHideVolume", &camera.transform());
  volume.SetLayer(kCameraVolumeLayer);
  auto& sphere = volume.AddComponent<engine::SphereCollider>();
  sphere.SetIsTrigger(true);
  sphere.SetRadius(kHideRadius);
}

// A switch of the settings panel: its button, with the off look [0] and the on look [1].
std::vector<engine::Ref<engine::GameObject>> Switch(const std::string& name,
                                                    engine::GameObject& panel, float y,
                                                    SoundSettings& settings,
                                                    void (SoundSettings::*toggle)()) {
  auto& button = ButtonWidget(name + "BTN", panel, kCentre, {0.0f, y}, {500.0f, 140.0f});
  // The switches differ only in the member function they call, so it is passed as a pointer to
  // member and captured by value; the parameter itself is gone by the time the button is pressed.
  Bind(button, settings, [toggle](SoundSettings& s) { (s.*toggle)(); });
  std::vector<engine::Ref<engine::GameObject>> looks;
  // The order fixes the indices: the off look is pushed first and lands at 0, the on look at 1.
  // For the name "Music" the objects are MusicOff and MusicOn with the sprites Music_Off and
  // Music_On. Both lie at the button's centre, one over the other.
  for (const char* look : {"Off", "On"}) {
    auto& image = ImageWidget(name + look, button.gameObject(), kCentre, {0.0f, 0.0f},
                              {500.0f, 140.0f}, name + "_" + look);
    // The looks cover the whole button, so they must let taps through to it.
    image.GetComponent<engine::Image>()->SetRaycastTarget(false);
    looks.emplace_back(&image);
  }
  return looks;
}

// The settings panel over the menu, opened by its settings button; it starts hidden.
void BuildSettingsPanel(engine::GameObject& menuMain, engine::Button& open, AudioManager& audio) {
  auto& panel = Stretched("SettingPanel", menuMain);
  Picture(panel, "settings_panel");
  auto& settings = panel.AddComponent<SoundSettings>();
  settings.sfxAudioSource = audio.m_sfxAudioSource;
  // The looping sources go in a list apart from the effects source. They are read from the audio
  // manager here, once, so a source replaced there later would not be seen by the settings.
  settings.extraAudioSource = {audio.audioSource_ForIdleVehicle,
                               audio.audioSource_ForRunningVehicle, audio.audioSource_ForPoliceSRN,
                               audio.audioSource_Truck, audio.m_rollingBallAudioSource};
  settings.EnableDisable = {"switch_off", "switch_on"};
  settings.MusicObjects = Switch("Music", panel, 200.0f, settings, &SoundSettings::MusicButton);
  settings.SfxObjects = Switch("Sfx", panel, 0.0f, settings, &SoundSettings::SfxButton);
  settings.HapticObjects = Switch("Haptic", panel, -200.0f, settings, &SoundSettings::HapticButton);
  // Top centre: the HUD's corners hold its own buttons, drawn over the menu.
  auto& close = ButtonWidget("SettingCloseBTN", panel, kTop, {0.0f, -300.0f}, {140.0f, 140.0f});
  // The sound is asked for before the panel is hidden, and on opening the panel is shown before
  // the sound. Either way the settings component is called while its object is active.
  Bind(close, settings, [](SoundSettings& s) {
    s.ClickSound_Close();
    s.gameObject().SetActive(false);
  });
  engine::Ref<SoundSettings> ref(&settings);
  // The opening button already has a listener that calls the UI manager; this one is added beside
  // it. It belongs to the panel, not the button, and gives up if the settings component is gone.
  open.onClick.AddListener(panel, [ref] {
    if (!ref) return;
    ref->gameObject().SetActive(true);
    ref->ClickSound_Open();
  });
  // Hidden last, after the switches, the close button and the opening listener are in place. The
  // opening button lies outside the panel, so it stays usable while the panel is off.
  panel.SetActive(false);
}

struct Cameras {
  vcam::VirtualCamera* virtualCamera;
};

// Creates the rendering camera with its brain and, on a separate object, the virtual camera that
// steers it. Both start at the same position, so the view does not begin with a jump from one to
// the other. Only the virtual camera is returned, because the camera handle works on that one.
Cameras BuildCameras() {
  auto& main = engine::GameObject::Create("Main Camera");
  main.SetTag("MainCamera");
  main.transform().SetPosition({0.0f, 1.3f, -2.0f});
  // Clears one bit of a full mask: the camera draws every layer except the one that holds its own
  // scenery volume.
  main.AddComponent<engine::Camera>().cullingMask = ~(1 << kCameraVolumeLayer);
  main.AddComponent<vcam::Brain>();
  main.AddComponent<engine::AudioListener>();
  AddSceneryHider(main);

  auto& rig = engine::GameObject::Create("CM vcam");
  rig.transform().SetPosition({0.0f, 1.3f, -2.0f});
  auto& virtualCamera = rig.AddComponent<vcam::VirtualCamera>();
  virtualCamera.lens.farClipPlane = 600.0f;
  auto& offset = rig.AddComponent<vcam::FollowOffset>();
  // Places the view 4 units above and 10 behind the followed target; the small damping values
  // soften the follow a little on each axis.
  offset.followOffset = {0.0f, 4.0f, -10.0f};
  offset.damping = {0.1f, 0.1f, 0.1f};
  rig.AddComponent<vcam::Composer>();
  rig.AddComponent<CameraOrbit>();
  rig.AddComponent<CameraMouseRotation>();

  auto& light = engine::GameObject::Create("Directional Light");
  light.transform().SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
  light.AddComponent<engine::Light>();
  return {&virtualCamera};
}

// The two sets of guide lights and their common parent. The game manager gets the parent, and the
// camera handle gets the two sets as its front and reverse targets.
struct PathLights {
  engine::GameObject* parent;
  engine::Transform* front;
  engine::Transform* reverse;
};

// The guide lights on the road: one set ahead for the forward gear, one behind for reverse.
// The camera keeps each set on the vehicle's path point of its gear and shows the one in use.
PathLights BuildPathLights() {
  auto& parent = engine::GameObject::Create("PathLights");
  // Builds one set of three lights. The direction only sets the sign of the spacing: forward they
  // lie at z 0, 3 and 6 from the holder, and in reverse at 0, -3 and -6. The holder is what gets
  // moved, so the lights keep these distances wherever it goes.
  const auto lights = [&parent](const std::string& name, float direction) {
    auto& holder = engine::GameObject::Create(name, &parent.transform());
    for (int i = 0; i < 3; ++i) {
      auto& light =
          engine::GameObject::Create("PathLight" + std::to_string(i + 1), &holder.transform());
      light.transform().SetLocalPosition({0.0f, 0.05f, direction * 3.0f * i});
      auto& renderer = light.AddComponent<engine::MeshRenderer>();
      renderer.localBounds = engine::Bounds({0.0f, 0.0f, 0.0f}, {0.6f, 0.05f, 0.6f});
      renderer.sharedMaterial = engine::Material::Create("PathLight", {0.2f, 0.9f, 1.0f, 1.0f});
    }
    return &holder.transform();
  };
  engine::Transform* front = lights("FrontPathTarget", 1.0f);
  engine::Transform* reverse = lights("ReversePathTarget", -1.0f);
  // Only the forward set starts visible, in step with the reverse gear mesh, which BuildGamePlay
  // also hides. A different starting gear would need both changed.
  reverse->gameObject().SetActive(false);
  return {&parent, front, reverse};
}

// The 3-D cockpit: one object per catalogue entry of each kind.
void BuildDashBoard() {
  auto& root = engine::GameObject::Create("DashBoard");
  auto& dashBoard = root.AddComponent<DashBoard>();
  BuildCockpitItems(dashBoard);
  // Slides the cockpit into view whenever the controls come back.
  auto& slide = root.AddComponent<tween::TweenComponent>();
  slide.kind = tween::TweenComponent::Kind::LocalMove;
  // The slide starts from the given point, 0.3 below its resting place, rather than from wherever
  // the cockpit stands. With half a second of delay and half a second of motion it is over after
  // one second.
  slide.useFrom = true;
  slide.from = {0.0f, -0.3f, 0.0f};
  slide.to = {0.0f, 0.0f, 0.0f};
  slide.duration = 0.5f;
  slide.delay = 0.5f;
  slide.ease = tween::Ease::OutQuad;
}

// The lock over the challenge button: a pop before it disappears.
void AddUnlockAnimation(engine::GameObject& lock) {
  auto& pop = lock.AddComponent<tween::TweenComponent>();
  pop.kind = tween::TweenComponent::Kind::Scale;
  pop.useFrom = true;
  pop.from = {1.0f, 1.0f, 1.0f};
  pop.to = {1.3f, 1.3f, 1.3f};
  pop.duration = 0.4f;
  // Two yoyo passes of 0.4 seconds: up to 1.3 times the size, then back to 1, about 0.8 seconds in
  // all. It does not start by itself, and it runs on unscaled time, so a held game clock does not
  // stop it.
  pop.loops = 2;
  pop.loopType = tween::LoopType::Yoyo;
  pop.autoPlay = false;
  pop.unscaledTime = true;
  auto& shackle = ImageWidget("LockShackle", lock, kTop, {0.0f, 20.0f}, {50.0f, 40.0f}, "lock_top");
  // The shackle rises 25 units while the lock pops. Its starting point repeats the position it was
  // created at, so the motion begins without a jump. As a child of the lock it also grows and
  // shrinks with it.
  auto& lift = shackle.AddComponent<tween::TweenComponent>();
  lift.kind = tween::TweenComponent::Kind::Anchor;
  lift.useFrom = true;
  lift.from = {0.0f, 20.0f, 0.0f};
  lift.to = {0.0f, 45.0f, 0.0f};
  lift.duration = 0.4f;
  lift.autoPlay = false;
  lift.unscaledTime = true;
}

// A panel that fades in at every showing.
void AddShowAnimation(engine::GameObject& panel) {
  auto& fade = panel.AddComponent<tween::TweenComponent>();
  // Only the first component differs between start and end, so that is the one that carries the
  // opacity, from 0 to 1. The other two are unused by this kind of tween.
  fade.kind = tween::TweenComponent::Kind::Fade;
  fade.useFrom = true;
  fade.from = {0.0f, 0.0f, 0.0f};
  fade.to = {1.0f, 0.0f, 0.0f};
  fade.duration = 0.3f;
  // The tween is left idle here, and PanelAnimation sits on the same object to drive it at each
  // showing. Unscaled time lets the fade finish even while the game clock is held.
  fade.autoPlay = false;
  fade.unscaledTime = true;
  panel.AddComponent<PanelAnimation>();
}

// The loading panel a mode button shows: its dots, and the reload through which the chosen
// mode takes effect. Drawn over everything and hidden until then.
engine::GameObject& BuildLoadingPanel(engine::GameObject& canvas) {
  auto& panel = Stretched("LoadingPanel", canvas);
  Picture(panel, "loading_backdrop");
  Label("LoadingText", panel, kCentre, {0.0f, 120.0f}, {600.0f, 100.0f}, "Loading");
  auto& cones = panel.AddComponent<ConeUIAnimation>();
  std::vector<engine::RectTransform*> dots;
  // The cones stand at x -100, 0 and 100. They are collected in order, so cone1 is the left one
  // and cone3 the right one.
  for (int i = 0; i < 3; ++i)
    dots.push_back(&RectOf(ImageWidget("Cone" + std::to_string(i + 1), panel, kCentre,
                                       {-100.0f + 100.0f * i, 0.0f}, {60.0f, 60.0f}, "cone")));
  cones.cone1 = dots[0];
  cones.cone2 = dots[1];
  cones.cone3 = dots[2];
  // Switched off only once the animation has its cones. Switching it on is what sets the reload
  // going, so nothing but a mode change should show it.
  panel.SetActive(false);
  return panel;
}

// After a mode button: a level of that mode is already loaded, so the menu closes and it is
// played; otherwise the loading panel reloads the scene in the new mode.
void ChooseMode(UIManager& ui, const engine::Ref<engine::GameObject>& loadingPanel) {
  // The loaded level's mode is read from its scene name: a name such as timer_lvl3 is a challenge
  // level, and any other name counts as the main mode. With timer_lvl3 loaded and isTimeTrials
  // true the two agree and the level is played at once; with isTimeTrials false they differ and
  // the loading panel comes up.
  const bool loadedChallenge = SaveStaticData::storeSceneName.starts_with("timer_lvl");
  if (loadedChallenge == SaveStaticData::isTimeTrials) {
    ui.MenuBTN_EnterScene();
    return;
  }
  if (loadingPanel) loadingPanel->SetActive(true);
}

// The two end panels that BuildGamePlay ties to the win and fail events; the other panels are
// handed to the controllers inside BuildUi.
struct Hud {
  engine::GameObject* winPanel;
  engine::GameObject* failPanel;
};

// Builds the main canvas with the HUD and the result panels, and a second canvas for the menu. It
// fills fields of the UI manager, the game manager, the shop and the tutorial along the way.
// Panels that should not show at the start are switched off here, and the last lines settle which
// one is drawn on top.
Hud BuildUi(UIManager& ui, GameManager& game, Shop& shop, CameraHandle& cameraHandle,
            Tutorial& tutorial, AudioManager& audio) {
  auto& canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvasObject.AddComponent<engine::Canvas>();
  canvasObject.AddComponent<engine::CanvasScaler>();
  // Built first because the two mode buttons capture it, although it has to be drawn last; its
  // place among the siblings is corrected at the end. The lambdas copy this Ref, so they stay
  // valid after BuildUi returns.
  const engine::Ref<engine::GameObject> loadingPanel(&BuildLoadingPanel(canvasObject));

  auto& hud = Stretched("HUD", canvasObject);

  // The wheel and the gear button share the bottom-left panel that the water fall hides.
  auto& steeringPanel =
      Widget("SteeringPanel", hud, kBottomLeft, {330.0f, 330.0f}, {600.0f, 600.0f});
  auto& wheelObject = ImageWidget("SteeringWheel", steeringPanel, kCentre, {0.0f, 0.0f},
                                  {400.0f, 400.0f}, "steering_wheel");
  auto& wheel = wheelObject.AddComponent<SteeringWheelC>();
  wheel.isSteeringControl = true;
  // Holding the wheel is the throttle, so the running engine follows its presses.
  wheelObject.AddComponent<VehicleSound>();
  // The wheel's position and scale and the gear button's position come from a layout table. They
  // are handed to the wheel component, while the sizes given to the widgets here are only their
  // starting look.
  const SteeringLayout layout = MainLevelSteeringLayout();
  wheel.steeringPos = layout.steeringPos;
  wheel.steeringScale = layout.steeringScale;
  wheel.switchGearPos = layout.switchGearPos;
  auto& gear =
      ButtonWidget("SwitchGearBTN", steeringPanel, kCentre, {385.0f, -99.0f}, {160.0f, 160.0f});
  // One press has two listeners, registered in this order: the wheel changes gear, then the camera
  // handle is told. Keep the order if either call is moved.
  Bind(gear, wheel, [](SteeringWheelC& w) { w.ChangeGear(); });
  Bind(gear, cameraHandle, [](CameraHandle& c) { c.VirtualCamera(); });
  ui.switchGearBTN = &RectOf(gear.gameObject());

  ui.levelText = &Label("LevelText", hud, kTop, {0.0f, -80.0f}, {400.0f, 80.0f}, "LV .01");
  auto& timerPanel = Widget("TimerPanel", hud, kTop, {0.0f, -170.0f}, {300.0f, 80.0f});
  ui.timerText = &Label("TimerText", timerPanel, kCentre, {0.0f, 0.0f}, {300.0f, 80.0f}, "02:00");
  timerPanel.SetActive(false);
  auto& arrow = ImageWidget("Arrow", hud, kCentre, {0.0f, 0.0f}, {120.0f, 120.0f}, "target_arrow");
  arrow.SetActive(false);
  ui.arrow = &RectOf(arrow);
  // The quad bike's handlebar panel behind the wheel, shown by the dashboard on the bike only.
  auto& handlebar = ImageWidget("HandleQuardBikeDashBoard", hud, kBottomLeft, {330.0f, 330.0f},
                                {640.0f, 240.0f}, "quad_handlebar");
  // It shares the steering panel's centre, so it would cover the wheel if it kept its place as the
  // later sibling. As first sibling it is drawn before the wheel and lies behind it.
  handlebar.transform().SetAsFirstSibling();
  handlebar.SetActive(false);
  ui.HandleQuardBikeDashBoard = &handlebar;

  auto& restart = ButtonWidget("RestartBTN", hud, kTopRight, {-90.0f, -90.0f}, {120.0f, 120.0f});
  Bind(restart, game, [](GameManager& g) { g.Restart(); });
  ui.restartBTN = &restart.gameObject();

  auto& cashPanel =
      ImageWidget("CashPanel", hud, kTopLeft, {220.0f, -80.0f}, {360.0f, 100.0f}, "cash_panel");
  // The list holds each label that shows the cash total. This one is in the HUD, and the menu adds
  // its own further down, so a new cash display only has to be appended.
  ui.totalCash.emplace_back(
      &Label("CashText", cashPanel, kCentre, {30.0f, 0.0f}, {260.0f, 80.0f}, "0"));
  // Three coins for the cash animation, at x -120, -80 and -40 below the cash panel. They are
  // children of a hidden panel and are themselves off, so both must be switched on before a coin
  // is seen.
  for (int i = 0; i < 3; ++i) {
    auto& coin = ImageWidget("CashAnim" + std::to_string(i + 1), cashPanel, kCentre,
                             {-120.0f + 40.0f * i, -120.0f}, {60.0f, 60.0f}, "coin");
    coin.SetActive(false);
    game.cashAnim.emplace_back(&coin);
  }
  cashPanel.SetActive(false);
  ui.cashPanel = &cashPanel;
  ui.gamePlayCashParrent = &cashPanel;

  auto& healthBar = Widget("HealthBar", hud, kTopRight, {-200.0f, -200.0f}, {300.0f, 90.0f});
  // The hearts are added from left to right, at x -100, 0 and 100, so index 0 is the leftmost.
  // They stay active themselves; only the bar around them is hidden.
  for (int i = 0; i < 3; ++i)
    ui.health_Heart.emplace_back(&ImageWidget("Heart" + std::to_string(i + 1), healthBar, kCentre,
                                              {-100.0f + 100.0f * i, 0.0f}, {80.0f, 80.0f},
                                              "heart"));
  healthBar.SetActive(false);
  ui.HealthBar = &healthBar;

  auto& menuButton = ButtonWidget("MenuBTN", hud, kTopLeft, {90.0f, -220.0f}, {120.0f, 120.0f});
  Bind(menuButton, ui, [](UIManager& u) { u.MenuBTN_OutOfScene(); });
  ui.menuBTN = &RectOf(menuButton.gameObject());

  auto& rewardBox =
      ImageWidget("RewardBox", hud, kTopRight, {-200.0f, -330.0f}, {320.0f, 90.0f}, "reward_box");
  auto& fill =
      ImageWidget("FillBarBox", rewardBox, kCentre, {0.0f, 0.0f}, {300.0f, 60.0f}, "fill_bar");
  auto& fillImage = *fill.GetComponent<engine::Image>();
  // The fill amount shows only on an image of the filled type, so the type is set with it. Zero
  // matches the label's starting text of 0%.
  fillImage.SetType(engine::Image::Type::Filled);
  fillImage.SetFillAmount(0.0f);
  ui.fillBarBox = &fillImage;
  ui.percentageBoxText =
      &Label("PercentageText", rewardBox, kCentre, {0.0f, 0.0f}, {300.0f, 60.0f}, "0%", 36);

  // The menu over the running level, until the player first drives: the menu camera draws it,
  // and switching that camera off at the level start takes the whole menu away.
  auto& uiCamera = engine::GameObject::Create("UICamera");
  auto& menuCamera = uiCamera.AddComponent<engine::Camera>();
  // The higher depth makes this camera draw after one left at the default, and clearing only depth
  // keeps the picture already drawn, so the level stays visible behind the menu.
  menuCamera.depth = 1.0f;
  menuCamera.clearFlags = engine::CameraClearFlags::Depth;
  ui.uiCamera = &uiCamera;
  auto& menuCanvasObject =
      engine::GameObject::CreateWith<engine::RectTransform>("MenuCanvas", &uiCamera.transform());
  auto& menuCanvas = menuCanvasObject.AddComponent<engine::Canvas>();
  // Screen space on a camera ties the canvas to the menu camera. It needs both the mode and the
  // camera set; as a plain overlay canvas it would not depend on that camera for its drawing.
  menuCanvas.SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
  menuCanvas.SetWorldCamera(engine::Ref<engine::Component>(&menuCamera));
  menuCanvasObject.AddComponent<engine::CanvasScaler>();
  auto& menuMain = Stretched("MenuMain", menuCanvasObject);
  ui.menuMain = &menuMain;
  auto& gamesPanel = Widget("GamesPanel", menuMain, kCentre, {0.0f, 200.0f}, {900.0f, 500.0f});
  ui.gamesPanel = &RectOf(gamesPanel);
  auto& tarnwick =
      ButtonWidget("TarnwickBTN", gamesPanel, kCentre, {-220.0f, 0.0f}, {400.0f, 400.0f});
  // The click handler goes first because ChooseMode compares the loaded level with the mode as it
  // stands in SaveStaticData at that moment. The challenge button follows the same order.
  Bind(tarnwick, ui, [loadingPanel](UIManager& u) {
    u.TarnwickMenuClick(0);
    ChooseMode(u, loadingPanel);
  });
  auto& challenge =
      ButtonWidget("ChallengeBTN", gamesPanel, kCentre, {220.0f, 0.0f}, {400.0f, 400.0f});
  Bind(challenge, ui, [loadingPanel](UIManager& u) {
    u.TimeTrialsLevels(1);
    ChooseMode(u, loadingPanel);
  });
  ui.deActiveMenuBTN = &challenge;
  auto& mainHighlight = ImageWidget("Selected", tarnwick.gameObject(), kCentre, {0.0f, 0.0f},
                                    {420.0f, 420.0f}, "mode_selected");
  auto& challengeHighlight = ImageWidget("Selected", challenge.gameObject(), kCentre, {0.0f, 0.0f},
                                         {420.0f, 420.0f}, "mode_selected");
  mainHighlight.GetComponent<engine::Image>()->SetRaycastTarget(false);
  challengeHighlight.GetComponent<engine::Image>()->SetRaycastTarget(false);
  challengeHighlight.SetActive(false);
  // Main mode at 0 and challenge at 1, the same numbers the two buttons pass to the UI manager.
  // Only the main highlight starts visible.
  ui.selectedModeIMG = {&mainHighlight, &challengeHighlight};
  // The lock covers the whole challenge button, drawn after it, and takes its taps while the
  // mode is locked; once the lock is hidden the button answers. The button itself is left
  // enabled, since a start that finds the mode unlocked only hides the lock.
  auto& lock = ImageWidget("LockModeIMG", gamesPanel, kCentre, {220.0f, 0.0f}, {400.0f, 400.0f},
                           "lock_cover");
  auto& padlock = ImageWidget("Padlock", lock, kCentre, {0.0f, 0.0f}, {160.0f, 160.0f}, "lock");
  AddUnlockAnimation(padlock);
  ui.lockModeIMG = &lock;

  auto& menuPanel = Widget("MenuPanel", menuMain, kCentre, {0.0f, -300.0f}, {900.0f, 200.0f});
  ui.menuPanel = &RectOf(menuPanel);
  auto& settings =
      ButtonWidget("SettingBTN", menuPanel, kCentre, {-300.0f, 0.0f}, {160.0f, 160.0f});
  Bind(settings, ui, [](UIManager& u) { u.SettingClick(); });
  auto& shopButton = ButtonWidget("ShopBTN", menuPanel, kCentre, {-100.0f, 0.0f}, {160.0f, 160.0f});
  Bind(shopButton, ui, [](UIManager& u) { u.ShopClick(); });
  // The shop button is passed along after its own listener is bound, so BuildShopPanel receives a
  // button that already calls ShopClick.
  BuildShopPanel(shop, ui, game, shopButton);
  auto& rate = ButtonWidget("RateUsBTN", menuPanel, kCentre, {100.0f, 0.0f}, {160.0f, 160.0f});
  Bind(rate, ui, [](UIManager& u) { u.RateUs(); });
  auto& privacy = ButtonWidget("PrivacyBTN", menuPanel, kCentre, {300.0f, 0.0f}, {160.0f, 160.0f});
  Bind(privacy, ui, [](UIManager& u) { u.Privacy(); });
  ui.totalCash.emplace_back(
      &Label("MenuCashText", menuMain, kTopLeft, {200.0f, -80.0f}, {300.0f, 80.0f}, "0"));
  BuildSettingsPanel(menuMain, settings, audio);

  auto& tutorialOverlay = ImageWidget("TutorialOverlay", hud, kCentre, {0.0f, -300.0f},
                                      {600.0f, 300.0f}, "tutorial_hand");
  // The hand is only a hint, so touches pass through it to the controls beneath.
  tutorialOverlay.GetComponent<engine::Image>()->SetRaycastTarget(false);
  tutorial.tutorial = &tutorialOverlay;
  BuildTutorialHints(hud, tutorial, wheel);

  // The reward box: every third win opens it with one of the two offers.
  auto& congrats = Stretched("CongratsPanel", canvasObject);
  Picture(congrats, "congrats_backdrop");
  auto& steeringOffer = Widget("SteeringOffer", congrats, kCentre, {0.0f, 0.0f}, {800.0f, 900.0f});
  auto& steeringPicture =
      ImageWidget("SteeringSprite", steeringOffer, kCentre, {0.0f, 150.0f}, {400.0f, 400.0f}, "");
  auto& free =
      ButtonWidget("FreeRewardBTN", steeringOffer, kCentre, {0.0f, -250.0f}, {400.0f, 140.0f});
  Bind(free, shop, [](Shop& s) { s.FreeReward(); });
  auto& rewardedSteering = ButtonWidget("RewardedAdSteeringBTN", steeringOffer, kCentre,
                                        {0.0f, -250.0f}, {400.0f, 140.0f});
  Bind(rewardedSteering, shop, [](Shop& s) { s.GetSteering(); });
  // The free and the rewarded button share one spot, so at most one of them should be on at a
  // time. Both start hidden and are handed to the UI manager, which can then show the one that
  // applies.
  free.gameObject().SetActive(false);
  rewardedSteering.gameObject().SetActive(false);
  ui.freeRewardBTN = &free.gameObject();
  ui.rewardedAdSteeringBTN = &rewardedSteering.gameObject();
  auto& dashOffer = Widget("DashOffer", congrats, kCentre, {0.0f, 0.0f}, {800.0f, 900.0f});
  auto& dashPicture =
      ImageWidget("DashItemSprite", dashOffer, kCentre, {0.0f, 150.0f}, {400.0f, 400.0f}, "");
  auto& rewardedDash =
      ButtonWidget("RewardedAdDashBTN", dashOffer, kCentre, {0.0f, -250.0f}, {400.0f, 140.0f});
  Bind(rewardedDash, shop, [](Shop& s) { s.GetDashBoardItems(); });
  steeringOffer.SetActive(false);
  dashOffer.SetActive(false);
  // Index 0 is the steering offer and index 1 the dashboard offer. Both are off, so the reward box
  // opens empty unless one of them is switched on as well.
  ui.randomPanel = {&steeringOffer, &dashOffer};
  shop.steeringSprite_OnPanel = &steeringPicture;
  shop.dashItemSprite_OnPanel = &dashPicture;
  auto& skip = ButtonWidget("SkipBTN", congrats, kBottomRight, {-150.0f, 150.0f}, {200.0f, 100.0f});
  Bind(skip, game, [](GameManager& g) { g.NexTLevel(); });
  skip.gameObject().AddComponent<Cross_btn>();
  congrats.SetActive(false);
  ui.congratsPanel = &congrats;
  ui.unLockParticle = &Burst("UnlockParticle", &challenge.transform());

  // The end panels, shown by the game's win and fail events.
  auto& winPanel = Stretched("WinPanel", canvasObject);
  Picture(winPanel, "win_panel");
  auto& next = ButtonWidget("NextBTN", winPanel, kCentre, {0.0f, -400.0f}, {500.0f, 160.0f});
  Bind(next, game, [](GameManager& g) { g.NexTLevel(); });
  // A full reward box takes the place of the Next button.
  ui.hideGameObject = {&next.gameObject()};
  AddShowAnimation(winPanel);
  winPanel.SetActive(false);
  auto& failPanel = Stretched("FailPanel", canvasObject);
  Picture(failPanel, "fail_panel");
  auto& retry = ButtonWidget("RetryBTN", failPanel, kCentre, {0.0f, -400.0f}, {500.0f, 160.0f});
  Bind(retry, game, [](GameManager& g) { g.TryAgain(); });
  AddShowAnimation(failPanel);
  failPanel.SetActive(false);
  auto& revivePanel = Stretched("TimerModeFailedPanel", canvasObject);
  Picture(revivePanel, "revive_panel");
  auto& noThanks =
      ButtonWidget("NoThanksBTN", revivePanel, kCentre, {0.0f, -400.0f}, {500.0f, 160.0f});
  // Declining and reviving are separate calls on the game manager. This panel is not tied to the
  // fail event; the UI manager gets it through its own field.
  Bind(noThanks, game, [](GameManager& g) { g.TryAgain_ChallengeMode(); });
  auto& revive = ButtonWidget("ReviveBTN", revivePanel, kCentre, {0.0f, -200.0f}, {500.0f, 160.0f});
  Bind(revive, game, [](GameManager& g) { g.ReviveButton(); });
  revivePanel.SetActive(false);
  ui.TimerMode_FailedPanel = &revivePanel;
  // The reward box opens over the win panel, so it is drawn after it, and the loading panel
  // over everything.
  congrats.transform().SetAsLastSibling();
  // The later call wins: the reward box is moved to the end first and the loading panel after it,
  // which leaves the loading panel on top. Swapped, the reward box would cover the loading screen.
  loadingPanel->transform().SetAsLastSibling();
  return {&winPanel, &failPanel};
}

}  // namespace

// Entry point of the scene. The scene argument goes unnamed because the objects are created
// without it. The controllers share one root object, and the references taken here stay in use
// until the last helper has run.
void BuildGamePlay(engine::Scene) {
  auto& root = engine::GameObject::Create("Refrence");
  auto& locator = root.AddComponent<Refrence>();
  auto& game = root.AddComponent<GameManager>();
  auto& ui = root.AddComponent<UIManager>();
  auto& actions = root.AddComponent<GameAction>();
  auto& timer = root.AddComponent<Timer>();
  auto& cameraHandle = root.AddComponent<CameraHandle>();
  // The locator is filled before anything else is built, so code that looks up a controller
  // through it finds these five.
  locator.GameManager = &game;
  locator.UIManager = &ui;
  locator.GameAction = &actions;
  locator.Timer = &timer;
  locator.CameraHandle = &cameraHandle;

  game.totalLevel = kMainLevels;
  game.timerTotalLevel = kChallengeLevels;
  game.levelCash = 100;
  // Levels count from 1 but the list from 0: level 1's vehicle is at index 0 and level n's at n -
  // 1. The list holds exactly kMainLevels entries, in level order.
  for (int level = 1; level <= kMainLevels; ++level)
    game.carPrefabs.push_back(MainLevelVehicle(level));
  game.jeepVehicle = JeepTemplate();
  game.jeepMaterials = JeepMaterials();
  game.passengerParticle = &Burst("PassengerParticle", &root.transform());
  const PathLights pathLights = BuildPathLights();
  game.pathLightParent = pathLights.parent;

  const Cameras cameras = BuildCameras();
  cameraHandle.virtualCamera = cameras.virtualCamera;
  cameraHandle.frontTarget = pathLights.front;
  cameraHandle.reverseTarget = pathLights.reverse;
  // Two empty objects that stand for the gears' meshes and give the camera handle something to
  // switch. The reverse one starts hidden, as the forward gear is the first in use.
  auto& frontMesh = engine::GameObject::Create("FrontGearMesh");
  auto& backMesh = engine::GameObject::Create("ReverseGearMesh");
  backMesh.SetActive(false);
  cameraHandle.frontMesh = &frontMesh;
  cameraHandle.backMesh = &backMesh;

  AudioManager& audio = BuildAudio();
  BuildDashBoard();

  auto& shopObject = engine::GameObject::Create("Shop");
  auto& shop = shopObject.AddComponent<Shop>();
  auto& tutorialObject = engine::GameObject::Create("Tutorial");
  auto& tutorial = tutorialObject.AddComponent<Tutorial>();

  const Hud hud = BuildUi(ui, game, shop, cameraHandle, tutorial, audio);
  // Registered last, when both panels are finished and hidden. From then on raising OnWin or
  // OnFailed is enough to bring up the matching panel.
  Show(actions.OnWin, *hud.winPanel);
  Show(actions.OnFailed, *hud.failPanel);
  BuildAdPanels();
}

}  // namespace content
