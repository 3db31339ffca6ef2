/*
 * Carries the gameplay scene from load to outcome to reload. Start picks the active mode's level,
 * loads its scene additively and spawns the vehicle in the step that raises sceneLoaded, which
 * other components wait for. The win and the failure each close the level once and run timed steps
 * for camera, sounds, progress and coins; the buttons reload the scene and may ask for an
 * interstitial. What must outlive a reload is kept in SaveStaticData and PlayerPrefs. Delayed
 * steps that need this object hold a checked Ref, because a reload can come before they run.
 */
#include "game/Scripts/GameManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/ForkLiftActivity.h"
#include "game/Scripts/GameAction.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PlayerTrigger.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/Session.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Shop.h"
#include "game/Scripts/Tutorial.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/TweenComponent.h"
#include "packages/tween/Tweening.h"
#include "packages/vcam/VirtualCamera.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;

void LogEvent(const std::string& name) {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (!firebase) {
    engine::Debug::LogWarning("GameManager: no FirebaseManager, event not logged: " + name);
    return;
  }
  firebase->LogEvent(name);
}

// A missing detector counts as offline, so level_3_win is then followed by level_3_win_of.
bool Online() {
  auto& detector = CorvaneAssets::Networking::ConnectionDetector::Main;
  return detector && detector->Available();
}

// The event and its connectivity twin: the same name followed by "_on" or "_of".
void LogWithTwin(const std::string& name) {
  LogEvent(name);
  LogEvent(name + (Online() ? "_on" : "_of"));
}

// The challenge form while the challenge mode is on, else the main form.
std::string ModeEvent(const char* challengeFormat, const char* mainFormat, int32_t level) {
  return engine::Format(SaveStaticData::isTimeTrials ? challengeFormat : mainFormat, level);
}

void StopVehicleSounds() {
  if (AudioManager::Manager) AudioManager::Manager->StopQuickly();
}

void PlayOneShot(const std::string& clip) {
  if (AudioManager::Manager) AudioManager::Manager->PlayOneShot(clip);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The wheel's parent object; hiding or showing it takes the wheel along.
engine::GameObject* WheelPanel() {
  if (!SteeringWheelC::Instance) return nullptr;
  engine::Transform* parent = SteeringWheelC::Instance->transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

// The wheel's own rectangle: the one it took at creation, else its object's.
engine::RectTransform* WheelRect() {
  if (!SteeringWheelC::Instance) return nullptr;
  if (SteeringWheelC::Instance->wheelTR) return SteeringWheelC::Instance->wheelTR.get();
  // The cast gives null when the object has no rectangle, so callers check the result.
  return dynamic_cast<engine::RectTransform*>(&SteeringWheelC::Instance->transform());
}

// Bounds-checked lookup that warns and returns null instead of reading past the list; `what` only
// names the list in the warning. The pointer leads into the caller's list, so it is good only
// until that list changes.
template <class T>
const T* At(const std::vector<T>& list, int32_t index, const char* what) {
  if (index >= 0 && index < static_cast<int32_t>(list.size())) return &list[index];
  engine::Debug::LogWarning(std::string("GameManager: no ") + what + " entry " +
                            std::to_string(index));
  return nullptr;
}

// The current target marker, or null past the end of the chain.
engine::Transform* CurrentTarget() {
  auto& level = GetLevelReference::Instance;
  if (!level) return nullptr;
  const auto* marker = At(level->target, level->targetCounter, "target");
  // An entry can exist and still hold an empty reference, so both are tested.
  return marker && *marker ? marker->get() : nullptr;
}

void SetCarControls(const engine::Ref<engine::GameObject>& car, bool enabled) {
  if (!car) return;
  if (auto* controller = car->GetComponent<CarController>()) controller->SetEnabled(enabled);
}

void SetDashBoardActive(bool active) {
  if (DashBoard::Instance) DashBoard::Instance->gameObject().SetActive(active);
}

}  // namespace

// Read from the stored preferences on each call, so the number changes as soon as WinPanelStep has
// stored the next level.
int32_t GameManager::ClassicLevel() const {
  return PrefsManager::ReadCounter(PrefsManager::CLASSIC_LEVEL, 1, 1);
}

void GameManager::SetClassicLevel(int32_t value) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, value);
}

int32_t GameManager::ChallengeLevel() const {
  return PrefsManager::ReadCounter(PrefsManager::TIMER_LEVEL, 1, 1);
}

void GameManager::SetChallengeLevel(int32_t value) {
  engine::PlayerPrefs::SetInt(PrefsManager::TIMER_LEVEL, value);
}

int32_t GameManager::TotalCash() const {
  return PrefsManager::ReadCounter(PrefsManager::TOTALCASH, 0, 0);
}

void GameManager::SetTotalCash(int32_t value) {
  engine::PlayerPrefs::SetInt(PrefsManager::TOTALCASH, value);
}

void GameManager::Start() {
  StartCoroutine(StartSequence());
}

// The order matters: the previous level's scene is unloaded before the next is loaded, the level
// number is chosen before LayOutControls uses it as an index, and the quad bike's changes wait
// until the vehicle exists.
engine::Routine GameManager::StartSequence() {
  if (Refrence::Instance)
    UIManager = Refrence::Instance->UIManager;
  else
    engine::Debug::LogWarning("GameManager: no Refrence in the scene");
  // The name survives a reload, though the scene itself may already be gone; UnloadScene checks
  // for that.
  if (!SaveStaticData::storeSceneName.empty()) UnloadScene(SaveStaticData::storeSceneName);

  std::string sceneName;
  if (SaveStaticData::isTimeTrials) {
    WriteLevelLabel(ChallengeLevel());
    sceneName = "timer_lvl" + std::to_string(GetTimerLevel());
  } else {
    WriteLevelLabel(ClassicLevel());
    sceneName = "lvl" + std::to_string(GetNextLevel());
  }
  sceneToLoad = sceneName;
  // This only starts the load. The layout below does not wait for it, as it needs just the level
  // number and the controls.
  LoadLevelScene(sceneToLoad);
  SaveStaticData::storeSceneName = sceneName;
  LayOutControls();

  // Awaited by name: our compiler destroys a temporary awaitable twice.
  const engine::WaitUntil levelReady([this] { return sceneLoaded; });
  co_await levelReady;

  auto& sheet = SetReferenceCarGameObject::Instance;
  // The vehicle's sheet can be asked only after the wait. The changes below add to the position
  // and scale that LayOutControls has set.
  if (!sheet || !sheet->is_QuardBikeActivity) co_return;
  // The quad bike's handlebar: a wide wheel and the gear button turned upright.
  if (::UIManager* ui = Ui(); ui && ui->switchGearBTN)
    ui->switchGearBTN->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
  if (engine::RectTransform* wheel = WheelRect()) wheel->SetSizeDelta({409.0f, 154.6f});
}

// Pads to two digits: 7 gives "LV .07" and 12 gives "LV .12". The callers pass the stored level,
// so past the authored range the label keeps counting while the scene is a drawn one.
void GameManager::WriteLevelLabel(int32_t level) {
  ::UIManager* ui = Ui();
  if (!ui || !ui->levelText) return;
  ui->levelText->SetText((level < 10 ? "LV .0" : "LV .") + std::to_string(level));
}

// Also sets LevelNo, the base of the index for the car prefab and the control layout, so it has to
// run before either is used.
int32_t GameManager::GetNextLevel() {
  LevelNo = ChooseLevel(ClassicLevel(), totalLevel);
  return LevelNo;
}

int32_t GameManager::GetTimerLevel() {
  TimerLevelNo = ChooseLevel(ChallengeLevel(), timerTotalLevel);
  return TimerLevelNo;
}

// Turns a stored level into one that can be played. Inside the authored range it is the level
// itself; above it, a random one that differs from the last draw, or the last draw again after a
// retry. With 10 levels, stored 7 gives 7; stored 12 after a draw of 4 gives a level from 1 to 10
// other than 4, or 4 itself when restartCheck is set.
int32_t GameManager::ChooseLevel(int32_t stored, int32_t total) {
  if (stored < 1) {
    engine::Debug::LogWarning("GameManager: stored level " + std::to_string(stored) +
                              " is no level; playing level 1");
    return 1;
  }
  if (stored <= total) return stored;
  const bool replayable =
      SaveStaticData::lastRandomLevel >= 1 && SaveStaticData::lastRandomLevel <= total;
  if (SaveStaticData::restartCheck) {
    // The flag is used up here, so it replays the level for one load and the next one draws again.
    SaveStaticData::restartCheck = false;
    if (replayable) return SaveStaticData::lastRandomLevel;
    // A replay of a level this mode does not have would load nothing: draw instead.
    engine::Debug::LogWarning("GameManager: no level " +
                              std::to_string(SaveStaticData::lastRandomLevel) + " to replay");
  }
  // With a single authored level there is nothing else to draw: it plays again.
  int32_t level = 1;
  // With a single level the loop could never find a number other than the last one and would not
  // end.
  if (total > 1) {
    do {
      // The upper bound is exclusive; total + 1 lets the last level be drawn.
      level = engine::Random::Range(1, total + 1);
    } while (level == SaveStaticData::lastRandomLevel);
  } else if (total < 1) {
    engine::Debug::LogWarning("GameManager: the mode has no authored level; playing level 1");
  }
  // Both modes share this field, which is why a replay is checked against the total of the mode
  // being played.
  SaveStaticData::lastRandomLevel = level;
  return level;
}

void GameManager::UnloadScene(const std::string& sceneName) {
  if (engine::SceneManager::GetSceneByName(sceneName).isLoaded())
    engine::SceneManager::UnloadSceneAsync(sceneName);
}

void GameManager::LoadLevelScene(const std::string& activeScene) {
  StartCoroutine(LoadLevelRoutine(activeScene));
}

// The name is taken by value, because the coroutine goes on after the caller's string may be gone.
engine::Routine GameManager::LoadLevelRoutine(std::string sceneName) {
  auto load = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  // If the load cannot start, sceneLoaded stays false and no vehicle is spawned.
  if (!load) co_return;
  load->SetAllowSceneActivation(true);
  const engine::WaitUntil loaded([load] { return load->isDone(); });
  co_await loaded;

  // The flag, the vehicle and its camera points come in one step, so whoever waits for the
  // flag finds all of them in place.
  sceneLoaded = true;
  const engine::Vector3 spawn = transform().position();
  engine::GameObject* car = nullptr;
  if (SaveStaticData::isTimeTrials) {
    car = engine::Instantiate(jeepVehicle, spawn, engine::Quaternion::identity());
    materialNo = ChangeJeepMaterial();
    const auto* material = At(jeepMaterials, materialNo, "jeep material");
    auto* sheet = car ? car->GetComponent<SetReferenceCarGameObject>() : nullptr;
    if (material && sheet && sheet->jeepMesh) sheet->jeepMesh->SetMaterial(*material);
  } else if (const auto* prefab = At(carPrefabs, LevelNo - 1, "car prefab")) {
    car = engine::Instantiate(*prefab, spawn, engine::Quaternion::identity());
  }
  GetCar = car;
  ReferencePass();
}

// Moves the spawned vehicle to the world origin and copies its camera points into this object.
// GetCar has to be set first; a vehicle without a sheet is still moved, but the points stay as
// they were.
void GameManager::ReferencePass() {
  if (!GetCar) {
    engine::Debug::LogWarning("GameManager: no vehicle to place");
    return;
  }
  GetCar->transform().SetPosition(engine::Vector3::zero());
  auto* sheet = GetCar->GetComponent<SetReferenceCarGameObject>();
  if (!sheet) {
    engine::Debug::LogWarning("GameManager: the vehicle has no reference sheet");
    return;
  }
  frontPathPoint = sheet->frontPathPoint;
  reversePathPoint = sheet->reversePathPoint;
  lookAtProxy = sheet->lookAtProxy;
  if (lookAtProxy && sheet->cameraFrontLook)
    lookAtProxy->SetLocalPosition(sheet->cameraFrontLook->localPosition());
}

// Draws a jeep colour other than the last one and remembers it across reloads. With one colour the
// result is 0; with none it is 0 too, and the caller's lookup then finds no material.
int32_t GameManager::ChangeJeepMaterial() {
  const auto count = static_cast<int32_t>(jeepMaterials.size());
  int32_t pick = 0;
  if (count > 1) {
    do {
      pick = engine::Random::Range(0, count);
    } while (pick == SaveStaticData::jeepRandomMaterialNo);
  } else if (count == 0) {
    engine::Debug::LogWarning("GameManager: the jeep has no colour to choose from");
  }
  SaveStaticData::jeepRandomMaterialNo = pick;
  return pick;
}

// The challenge mode uses one fixed layout, while the main mode reads one entry per level from the
// lists on the wheel. A missing entry leaves that control as the scene has it.
void GameManager::LayOutControls() {
  ::UIManager* ui = Ui();
  engine::RectTransform* wheel = WheelRect();
  engine::RectTransform* gear = ui ? ui->switchGearBTN.get() : nullptr;
  if (SaveStaticData::isTimeTrials) {
    if (ui) {
      SetActive(ui->HealthBar, true);
      if (const auto* main = At(ui->selectedModeIMG, 0, "mode highlight")) SetActive(*main, false);
      if (const auto* challenge = At(ui->selectedModeIMG, 1, "mode highlight"))
        SetActive(*challenge, true);
    }
    if (wheel) {
      wheel->SetAnchoredPosition({56.0f, -12.0f});
      wheel->SetLocalScale({0.9f, 0.9f, 0.9f});
    }
    if (gear) gear->SetAnchoredPosition({385.0f, -99.0f});
    return;
  }
  if (!SteeringWheelC::Instance) {
    engine::Debug::LogWarning("GameManager: no steering wheel to lay out");
    return;
  }
  const SteeringWheelC& layout = *SteeringWheelC::Instance;
  // Level 3 reads entry 2 of each list. A drawn level uses its own layout, not that of the stored
  // number.
  const int32_t i = LevelNo - 1;
  if (wheel) {
    if (const auto* p = At(layout.steeringPos, i, "steeringPos"))
      wheel->SetAnchoredPosition({p->x, p->y});
    if (const auto* s = At(layout.steeringScale, i, "steeringScale")) wheel->SetLocalScale(*s);
  }
  if (const auto* p = At(layout.switchGearPos, i, "switchGearPos"); p && gear)
    gear->SetAnchoredPosition({p->x, p->y});
}

void GameManager::win() {
  // The first outcome decides the level; a second win would advance and pay twice.
  if (isFailed || isWin) return;
  if (Shop::Instance) Shop::Instance->ShowWinPopup();
  // Read before WinPanelStep raises the stored level, so the event names the level just won.
  const int32_t level = SaveStaticData::isTimeTrials ? ChallengeLevel() : ClassicLevel();
  LogWithTwin(ModeEvent("c_level_{0}_win", "level_{0}_win", level));
  // From here on Failed returns at once, so a failure reported during the win's steps changes
  // nothing.
  isWin = true;
  DeactiveObject();
  if (Refrence::Instance && Refrence::Instance->UIManager)
    Refrence::Instance->UIManager->BoxFillProgress();
  // DeactiveObject has just cut the camera's links to the vehicle; the orbit now takes the vehicle
  // as its target.
  if (CameraOrbit* orbit = Orbit(); orbit && GetCar) orbit->Target = &GetCar->transform();
  tween::DelayedCall(*this, 2.0f, [self = engine::Ref<GameManager>(this)] {
    if (self) self->WinPanelStep();
  });
  engine::Debug::Log("Win", this);
}

// Second step of a win, two seconds in. The visit is logged before the level is raised, so it
// carries the level that was won; progress and coins are stored before the sounds, the orbit, the
// listeners and the particles start.
void GameManager::WinPanelStep() {
  if (SaveStaticData::isTimeTrials) {
    LogEvent(engine::Format("c_level_{0}_winpanel_visit", ChallengeLevel()));
    SetChallengeLevel(PrefsManager::Add(ChallengeLevel(), 1));
  } else {
    LogEvent(engine::Format("level_{0}_winpanel_visit", ClassicLevel()));
    SetClassicLevel(PrefsManager::Add(ClassicLevel(), 1));
  }
  // The coins are stored with the level they pay for: Next, a reload or the app's end before
  // the count-up cannot lose them. The count-up only shows them.
  SetTotalCash(PrefsManager::Add(TotalCash(), levelCash));
  // Marks these coins as stored but not yet shown. CashAwardStep clears the mark three seconds
  // later; until then AnimateCashAddition keeps them off the texts.
  awardToShow_ = levelCash;
  StopVehicleSounds();
  PlayOneShot(AUDIO::WIN);
  if (CameraOrbit* orbit = Orbit(); orbit && !stopCameraRotation) orbit->StartRotation();
  if (Refrence::Instance && Refrence::Instance->GameAction)
    Refrence::Instance->GameAction->OnWin.Invoke();
  if (GetCar)
    if (auto* sheet = GetCar->GetComponent<SetReferenceCarGameObject>();
        sheet && sheet->winParticle)
      sheet->winParticle->Play();
  tween::DelayedCall(*this, 3.0f, [self = engine::Ref<GameManager>(this)] {
    if (self) self->CashAwardStep();
  });
}

// Shows the coins that WinPanelStep has already stored. With a balance of 150 and an award of 50,
// the texts climb from 100 to 150. The award is cleared only after this range has been worked out
// from it.
void GameManager::CashAwardStep() {
  for (const auto& object : cashAnim) SetActive(object, true);
  PlayOneShot(AUDIO::MONEYLOOP);
  const int32_t balance = TotalCash();
  StartCoroutine(CountShownCash(balance - awardToShow_, balance));
  awardToShow_ = 0;
}

// Not a coroutine itself: the new balance is stored during the call, and the returned coroutine
// only animates the texts. With 150 stored, 50 of them not shown yet, adding 30 stores 180 and
// lets the texts climb from 100 to 130.
engine::Routine GameManager::AnimateCashAddition(int32_t amountToAdd) {
  const int32_t before = TotalCash();
  const int32_t goal = PrefsManager::Add(before, amountToAdd);
  // The balance is stored whole at once: a reload or a second count-up mid-way must neither
  // lose nor invent coins. Only the shown number climbs.
  SetTotalCash(goal);
  // Coins of a win that are stored but not counted up yet stay off the texts until then.
  return CountShownCash(before - awardToShow_, goal - awardToShow_);
}

// Climbs the cash texts over about a second. Each call takes a new generation number; an older
// call that is still running sees that the number has moved on, stops writing to the texts and
// leaves the running flag to the newer one.
engine::Routine GameManager::CountShownCash(int32_t from, int32_t goal) {
  // The manager may be gone when the coroutine resumes after a frame, so it is reached through a
  // checked reference.
  const engine::Ref<GameManager> self(this);
  constexpr float duration = 1.0f;
  float elapsed = 0.0f;
  // A count-up that overlaps a running one goes on from what the texts show now.
  const int32_t start = cashCountRunning_ ? shownCash_ : from;
  const uint64_t generation = ++cashCountGeneration_;
  cashCountRunning_ = true;
  auto show = [&self, generation](int32_t value) {
    // An overlapping later count-up owns the texts; this one only finishes quietly.
    if (!self || generation != self->cashCountGeneration_) return;
    self->shownCash_ = value;
    if (::UIManager* ui = self->Ui()) ui->UpdateCash_UI(value);
  };
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    // The last frame usually runs past the second, so the share is capped: 1.02 s elapsed still
    // gives 1.
    const float t = std::min(1.0f, std::max(0.0f, elapsed / duration));
    show(PrefsManager::Between(start, goal, t));
    co_await engine::NextFrame{};
  }
  show(goal);
  // Only the newest count-up clears the flag. If an older one did, a third call would start from
  // its own `from` instead of the number on screen.
  if (self && generation == self->cashCountGeneration_) self->cashCountRunning_ = false;
}

// Closes the level as lost, at most once and never after a win. The stored level and the coins are
// left as they are.
void GameManager::Failed() {
  if (isWin || isFailed) return;
  LogWithTwin(engine::Format("level_{0}_fail", ClassicLevel()));
  StopVehicleSounds();
  isFailed = true;
  if (CameraOrbit* orbit = Orbit(); orbit && GetCar) orbit->Target = &GetCar->transform();
  tween::DelayedCall(*this, 2.0f, [self = engine::Ref<GameManager>(this)] {
    if (self) self->FailPanelStep();
  });
  engine::Debug::Log("Failed", this);
}

void GameManager::FailPanelStep() {
  // With checkWater set the camera does not start to turn; the listeners and the sound still
  // follow.
  if (CameraOrbit* orbit = Orbit(); orbit && !checkWater) orbit->StartRotation();
  if (Refrence::Instance && Refrence::Instance->GameAction)
    Refrence::Instance->GameAction->OnFailed.Invoke();
  PlayOneShot(AUDIO::LOSE);
}

// Clears the scene for the win: buttons, arrow, marker, wheel, vehicle controls, cockpit and path
// light go, and the vehicle's sounds stop. Following stops before the marker begins to shrink.
void GameManager::DeactiveObject() {
  ::UIManager* ui = Ui();
  if (ui) SetActive(ui->restartBTN, false);
  if (GetLevelReference::Instance) GetLevelReference::Instance->StopFollowTarget();
  if (ui && ui->arrow) ui->arrow->gameObject().SetActive(false);
  if (engine::Transform* marker = CurrentTarget()) {
    // The marker shrinks away on real time, like the other steps of the level's end; the one
    // current when it is gone is hidden.
    tween::ScaleY(*marker, 0.0f, 1.0f).SetUnscaled().OnComplete([] {
      if (engine::Transform* current = CurrentTarget()) current->gameObject().SetActive(false);
    });
  }
  if (SteeringWheelC::Instance) SteeringWheelC::Instance->gameObject().SetActive(false);
  SetCarControls(GetCar, false);
  SetDashBoardActive(false);
  SetActive(pathLightParent, false);
  if (Refrence::Instance && Refrence::Instance->CameraHandle)
    if (auto& camera = Refrence::Instance->CameraHandle->virtualCamera) {
      // Without follow and look-at targets the virtual camera no longer tracks the vehicle, which
      // leaves its movement to the orbit.
      camera->follow.reset();
      camera->lookAt.reset();
    }
  StopVehicleSounds();
}

// A lighter stop than DeactiveObject: the marker, the camera links and the outcome flags stay
// untouched, and EnableControler switches the same objects back on. It hides the wheel's panel,
// not the wheel object itself.
void GameManager::TimerLevel_DeactiveObject() {
  if (engine::GameObject* panel = WheelPanel()) panel->SetActive(false);
  SetCarControls(GetCar, false);
  SetDashBoardActive(false);
  SetActive(pathLightParent, false);
  StopVehicleSounds();
}

void GameManager::EnableControler() {
  SetActive(pathLightParent, true);
  if (DashBoard::Instance) {
    DashBoard::Instance->gameObject().SetActive(true);
    if (auto* animation = DashBoard::Instance->GetComponent<tween::TweenComponent>()) {
      // Without a delay the cockpit's entry animation plays again at once.
      animation->delay = 0.0f;
      animation->Restart();
    }
  }
  SetCarControls(GetCar, true);
  if (GetCar)
    if (auto* sheet = GetCar->GetComponent<SetReferenceCarGameObject>()) sheet->SetEnabled(true);
  if (engine::Transform* marker = CurrentTarget()) marker->gameObject().SetActive(true);
  if (GetLevelReference::Instance) GetLevelReference::Instance->StartFollowTarget();
  if (Tutorial::Instance) Tutorial::Instance->AgainDialougeShow_OnTimer();
  // The wheel's panel comes back half a second after the rest and is looked up only then, so
  // nothing stale is held during the wait.
  tween::DelayedCall(*this, 0.5f, [] {
    if (engine::GameObject* panel = WheelPanel()) panel->SetActive(true);
  });
}

::UIManager* GameManager::Ui() const {
  // The locator is asked while the cached pointer is not set yet or no longer alive.
  if (UIManager) return UIManager.get();
  return Refrence::Instance ? Refrence::Instance->UIManager.get() : nullptr;
}

// The orbit sits on the virtual camera's own object, so the result is null when a link on the way
// there is missing.
CameraOrbit* GameManager::Orbit() const {
  if (!Refrence::Instance || !Refrence::Instance->CameraHandle) return nullptr;
  const auto& camera = Refrence::Instance->CameraHandle->virtualCamera;
  return camera ? camera->GetComponent<CameraOrbit>() : nullptr;
}

namespace {

// Loads the active scene again as the only scene, at the end of this frame.
void ReloadGamePlay() {
  std::string name = engine::SceneManager::GetActiveScene().name();
  if (name.empty()) name = "GamePlay";
  engine::SceneManager::LoadScene(name);
}

// The level-end interstitial. It opens over the reloaded scene, so its callbacks hold only the
// event name and reach the persistent session when they run.
void RequestInterstitial(const std::string& callEvent, const std::string& showEvent) {
  // The call is logged before the request, whether or not the facade is there to take it.
  LogEvent(callEvent);
  auto& ads = Mirthwood::Monetization::AdsManager::Instance;
  if (!ads) {
    engine::Debug::LogWarning("GameManager: no AdsManager, interstitial not requested");
    return;
  }
  ads->ShowInterstitial(
      0, true, [showEvent] { LogEvent(showEvent); },
      [] {
        if (Session::Instance) Session::Instance->InterstitialTimerAdStart();
      });
}

// Null means no interstitial; the buttons that reload the scene do so either way.
Session* SessionOrWarn() {
  if (!Session::Instance)
    engine::Debug::LogWarning("GameManager: no Session, no interstitial for this button");
  return Session::Instance.get();
}

}  // namespace

void GameManager::NexTLevel() {
  // WinPanelStep has already raised the stored level, so the one just played is one below it: a
  // stored 8 means level 7 was won.
  const int32_t played = (SaveStaticData::isTimeTrials ? ChallengeLevel() : ClassicLevel()) - 1;
  LogEvent(ModeEvent("c_level_{0}_continue_click", "level_{0}_continue_click", played));
  Session* session = SessionOrWarn();
  const int64_t exclude = session ? session->LevelWinAdExclude() : 0;
  engine::Debug::Log("LevelWinAdExclude : " + std::to_string(exclude), this);
  // The scene goes only at the end of the frame, so the rest of this method still runs on a live
  // object.
  ReloadGamePlay();
  // Early levels get no interstitial: a stored main level of 4 gives 3, which is below an
  // exclusion of 5.
  if (!session || static_cast<int64_t>(ClassicLevel()) - 1 < exclude) return;
  RequestInterstitial(ModeEvent("c_level_{0}_win_int_call", "level_{0}_win_int_call", played),
                      ModeEvent("c_level_{0}_win_int_show", "level_{0}_win_int_show", played));
}

void GameManager::TryAgain() {
  LogWithTwin(engine::Format("level_{0}_retry", ClassicLevel()));
  ReloadGamePlay();
  const bool challenge = SaveStaticData::isTimeTrials;
  const int32_t level = challenge ? ChallengeLevel() : ClassicLevel();
  const int32_t total = challenge ? timerTotalLevel : totalLevel;
  // Past the authored range the level on screen was drawn at random; the flag makes ChooseLevel
  // replay it instead of drawing another. With 10 levels, a stored 11 sets it and a stored 10 does
  // not.
  if (level >= total + 1) SaveStaticData::restartCheck = true;
  Session* session = SessionOrWarn();
  // With an exclusion of 2, a failed level 2 gives 1 and asks for nothing, while level 3 gives 2
  // and does ask.
  if (!session || static_cast<int64_t>(level) - 1 < session->LevelFailAdExclude()) return;
  RequestInterstitial(ModeEvent("c_level_{0}_fail_int_call", "level_{0}_fail_int_call", level),
                      ModeEvent("c_level_{0}_fail_int_show", "level_{0}_fail_int_show", level));
}

// Works like TryAgain, but the replay flag and the exclusion use the challenge level whichever
// mode is on. Only the interstitial's event names and level follow the active mode.
void GameManager::TryAgain_ChallengeMode() {
  const int32_t challengeLevel = ChallengeLevel();
  LogWithTwin(engine::Format("c_level_{0}_no_thanks_click", challengeLevel));
  ReloadGamePlay();
  if (challengeLevel >= timerTotalLevel + 1) SaveStaticData::restartCheck = true;
  Session* session = SessionOrWarn();
  if (!session || static_cast<int64_t>(challengeLevel) - 1 < session->LevelFailAdExclude()) return;
  const int32_t level = SaveStaticData::isTimeTrials ? challengeLevel : ClassicLevel();
  RequestInterstitial(ModeEvent("c_level_{0}_fail_int_call", "level_{0}_fail_int_call", level),
                      ModeEvent("c_level_{0}_fail_int_show", "level_{0}_fail_int_show", level));
}

void GameManager::Restart() {
  const bool challenge = SaveStaticData::isTimeTrials;
  const int32_t level = challenge ? ChallengeLevel() : ClassicLevel();
  const int32_t total = challenge ? timerTotalLevel : totalLevel;
  if (level >= total + 1) SaveStaticData::restartCheck = true;
  ReloadGamePlay();
  Session* session = SessionOrWarn();
  // Unlike a retry, a restart needs the session's switch to be on and the main level to have
  // reached a minimum: with 5, the request starts at main level 5 itself.
  if (session && session->Restart_AdOn() &&
      static_cast<int64_t>(ClassicLevel()) >= session->RestartBTN_AdOnLevel())
    RequestInterstitial(
        ModeEvent("c_level_{0}_restart_int_call", "level_{0}_restart_int_call", level),
        ModeEvent("c_level_{0}_restart_int_show", "level_{0}_restart_int_show", level));
  LogWithTwin(ModeEvent("c_level_{0}_restart", "level_{0}_restart", level));
}

void GameManager::ReviveButton() {
  const int32_t level = ChallengeLevel();
  LogEvent(engine::Format("c_level{0}_revive_rvd_click", level));
  auto& ads = Mirthwood::Monetization::AdsManager::Instance;
  if (!ads) {
    engine::Debug::LogWarning("GameManager: no AdsManager, no revive offer", this);
    return;
  }
  engine::Ref<GameManager> self(this);
  // The callbacks may run long after this returns, so they carry a copy of the level number and a
  // checked reference to the manager. Only the last one revives; the others just log that the ad
  // was shown or failed.
  ads->ShowRewarded(
      -1, true, [level] { LogEvent(engine::Format("c_level{0}_revive_rvd_showed", level)); }, {},
      [level] { LogEvent(engine::Format("c_level{0}_revive_rvd_failed", level)); },
      [self] {
        if (self) self->ReviveSuccess();
      });
}

void GameManager::ReviveSuccess() {
  LogEvent(engine::Format("c_level{0}_revive_rvd_received", ChallengeLevel()));
  PlayerTrigger* trigger = GetCar ? GetCar->GetComponent<PlayerTrigger>() : nullptr;
  if (trigger) {
    // The failure count is reset before control is handed back, so the vehicle does not drive on
    // with old failures while the hearts below are refilled.
    trigger->timeLevel_FailCounter = 0;
    trigger->AgainEnableControl();
  } else {
    engine::Debug::LogWarning("GameManager: no vehicle to revive", this);
  }
  ::UIManager* ui = Ui();
  if (!ui) return;
  SetActive(ui->TimerMode_FailedPanel, false);
  for (auto& heart : ui->health_Heart) SetActive(heart, true);
}

// Shared by the three panel-back buttons; the member pointer chooses which session switch is
// asked. InterstitialTimerAdShouldShow must be set as well, and the callback restarts the
// session's timer through the instance that exists when it runs.
void GameManager::PanelBackInterstitial(bool (Session::*remoteSwitch)() const) {
  Session* session = SessionOrWarn();
  if (!session || !Session::InterstitialTimerAdShouldShow || !(session->*remoteSwitch)()) return;
  auto& ads = Mirthwood::Monetization::AdsManager::Instance;
  if (!ads) return;
  ads->ShowInterstitial(0, true, {}, [] {
    if (Session::Instance) Session::Instance->InterstitialTimerAdStart();
  });
}

void GameManager::StoreBackAd() {
  PanelBackInterstitial(&Session::StoreBackAd);
}
void GameManager::SettingBackAd() {
  PanelBackInterstitial(&Session::SettingBackAd);
}
void GameManager::InteriorBackAd() {
  PanelBackInterstitial(&Session::InteriorBackAd);
}

// Moves both cut-scene followers to the end of their paths and raises the skip event, then
// switches on the gameplay camera and the vehicle's sounds and plans the first hint. Without the
// activity only the first part is left out.
void GameManager::SkipLevel_5_CutScene() {
  if (auto& forkLift = ForkLiftActivity::Instance) {
    if (forkLift->truck) forkLift->truck->SetPercent(1.0, false);
    if (forkLift->workerSpline) forkLift->workerSpline->SetPercent(1.0, false);
    forkLift->skipCut_Scene.Invoke();
  } else {
    engine::Debug::LogWarning("GameManager: no fork-lift activity to skip", this);
  }
  auto& locator = Refrence::Instance;
  if (locator && locator->CameraHandle && locator->CameraHandle->virtualCamera)
    locator->CameraHandle->virtualCamera->gameObject().SetActive(true);
  if (AudioManager::Manager) AudioManager::Manager->StartSoundVehicle();
  tween::DelayedCall(*this, 3.0f, [] {
    if (!Tutorial::Instance) return;
    Tutorial::Instance->ShowDialogueBox();
    Tutorial::Instance->stopDialouge = false;
  });
  Session* session = SessionOrWarn();
  // Comes last and needs the session's own switch for this cut-scene; the skip is already done
  // whether or not an ad is requested.
  if (session && session->Level_5_CutSceneAd() && Mirthwood::Monetization::AdsManager::Instance)
    Mirthwood::Monetization::AdsManager::Instance->ShowInterstitial(0, true);
}
