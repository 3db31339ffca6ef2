#include "app/Driver.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/Session.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/SteeringWheelC.h"

namespace app {

namespace {

constexpr int kFinger = 0;
// The loading panel reloads "GamePlay" 3 s after a mode is chosen; give it a little longer.
constexpr double kModeReloadWait = 3.5;
// The challenge mode's unlock takes the lock away within 4 s of the scene's start.
constexpr double kUnlockWait = 4.5;
// A tap takes two frames to land; the same button is not tapped again before this.
constexpr double kRetapWait = 1.0;
// A press on the wheel that has not taken hold by then missed it.
constexpr double kPressLanding = 0.2;
// The box's claim buttons come half a second after its offer; look again a little later.
constexpr double kOfferSettle = 1.0;
// A player watches the coins being counted (over 1 s) before pressing Next...
constexpr double kCoinCountUp = 1.2;
// ... but does not wait for ever when no coins come.
constexpr double kNextPatience = 6.0;
// Where the finger holds the wheel: this share of the wheel's height from its centre, well
// outside the wheel's dead zone.
constexpr float kGripRadius = 0.35f;
// How far the finger moves round the wheel in one frame, in degrees.
constexpr float kFingerStep = 12.0f;
// The finger stays above the wheel's bottom, where its angle would flip sides.
constexpr float kFingerLimit = 170.0f;
// A player meeting the no-internet popup takes this many seconds of game time, or up to
// kPopupSpread more, to switch the network on.
constexpr double kPopupPatience = 3.0;
constexpr int kPopupSpread = 6;
// Wheel degrees per degree of bearing, and the most the driver turns the wheel.
constexpr float kSteeringGain = 5.0f;
constexpr float kMostWheel = 160.0f;

float Heading(const engine::Vector3& direction) {
  return engine::Mathf::Atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
}

UIManager* Ui() {
  return Refrence::Instance ? Refrence::Instance->UIManager.get() : nullptr;
}

// The number the first coin text shows, or -1 when there is none to read.
int32_t ShownCoins() {
  UIManager* ui = Ui();
  if (!ui || ui->totalCash.empty() || !ui->totalCash[0]) return -1;
  const std::string& text = ui->totalCash[0]->text();
  int32_t coins = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), coins);
  return error == std::errc() && end == text.data() + text.size() ? coins : -1;
}

bool NoInternetPopupShown() {
  engine::GameObject* popup = engine::GameObject::Find("NoInternetPopup");
  return popup && popup->activeInHierarchy();
}

// The lock is drawn over the challenge button while the mode is locked.
bool ChallengeLocked() {
  UIManager* ui = Ui();
  return ui && ui->lockModeIMG && ui->lockModeIMG->activeInHierarchy();
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

Driver::Driver(AutoplayOptions::Mode mode, int levels, double levelTimeLimit, int32_t seed)
    : mode_(mode),
      levels_(levels),
      levelTimeLimit_(levelTimeLimit),
      patience_(static_cast<std::mt19937::result_type>(seed)) {}

engine::Vector2 Driver::PointOnWheel(engine::Vector2 centre, float radius, float angle) {
  const float radians = angle * engine::Mathf::Deg2Rad;
  return {centre.x + radius * engine::Mathf::Sin(radians),
          centre.y + radius * engine::Mathf::Cos(radians)};
}

float Driver::WheelAngleFor(float bearing) {
  return engine::Mathf::Clamp(bearing * kSteeringGain, -kMostWheel, kMostWheel);
}

void Driver::Tick() {
  if (finished()) return;
  const double now = engine::Time::State().unscaledTime;
  // The last level won has been left for the next one: its progress is stored.
  if (won_ >= levels_ && attempt_.outcome == Outcome::Won && !attempt_.game) {
    done_ = true;
    return;
  }
  if (now - levelStartedAt_ > levelTimeLimit_) {
    GiveUp(StuckReason() + " within " + Seconds(levelTimeLimit_) + " s of game time");
    return;
  }
  // The finger's last actions are still on their way to the screen.
  if (engine::InputSimulator::pendingCount() > 0) return;

  ::GameManager* game = Refrence::Instance ? Refrence::Instance->GameManager.get() : nullptr;
  if (!game || !game->sceneLoaded) {
    LiftFinger();
    return;
  }
  if (game->GetInstanceID() != attempt_.gameId) BeginAttempt(*game, now);
  if (WaitOutNoInternetPopup()) return;
  if (DismissTutorialPanel(now)) return;
  if (!modeChosen_) {
    ChooseMode(*game, now);
  } else if (game->isWin) {
    AfterWin(now);
  } else if (game->isFailed) {
    AfterFail(now);
  } else {
    Drive(*game, now);
  }
}

void Driver::BeginAttempt(::GameManager& game, double now) {
  if (warmingUp_) {
    // A main level played towards the challenge unlock is over: look at the menu again.
    warmingUp_ = false;
    modeChosen_ = false;
    modePressedAt_.reset();
  } else if (modePressedAt_) {
    // A scene loaded after the mode button was pressed plays that mode.
    modeChosen_ = true;
  }
  LiftFinger();
  attempt_ = Attempt{};
  attempt_.gameId = game.GetInstanceID();
  attempt_.game = &game;
  attempt_.startedAt = now;
  attempt_.cashAtStart = ShownCoins();
  levelNumber_ =
      mode_ == AutoplayOptions::Mode::Challenge ? game.ChallengeLevel() : game.ClassicLevel();
}

void Driver::ChooseMode(::GameManager& game, double now) {
  const bool challenge = mode_ == AutoplayOptions::Mode::Challenge;
  if (!modePressedAt_) {
    if (challenge && ChallengeLocked()) {
      WaitForUnlockOrWarmUp(game, now);
      return;
    }
    if (Press(engine::GameObject::Find(challenge ? "ChallengeBTN" : "TarnwickBTN"), now))
      modePressedAt_ = now;
    return;
  }
  if (now - *modePressedAt_ < kModeReloadWait) return;
  if (SaveStaticData::isTimeTrials != challenge) {
    GiveUp("pressing the mode button did not choose the mode");
    return;
  }
  // The loading panel that reloads the scene for the chosen mode is not in the game yet; until
  // it is, the driver reloads "GamePlay" itself when the game has not.
  if (modeReloadAsked_) return;
  modeReloadAsked_ = true;
  engine::SceneManager::LoadScene("GamePlay");
}

void Driver::WaitForUnlockOrWarmUp(::GameManager& game, double now) {
  // Reaching the threshold unlocks the mode at this start; the lock goes within seconds.
  const bool unlocking =
      Session::Instance && game.ClassicLevel() >= Session::Instance->UnlockChallengeMode();
  if (unlocking) {
    if (now - attempt_.startedAt > kUnlockWait)
      GiveUp("the challenge mode stayed locked at main level " +
             std::to_string(game.ClassicLevel()));
    return;
  }
  // Locked: main levels come first, as they do for a player.
  if (!Press(engine::GameObject::Find("TarnwickBTN"), now)) return;
  warmingUp_ = true;
  modeChosen_ = true;
  levelNumber_ = game.ClassicLevel();
}

bool Driver::WaitOutNoInternetPopup() {
  if (!NoInternetPopupShown()) {
    popupSeenAt_.reset();
    return false;
  }
  LiftFinger();
  const double now = engine::Time::State().time;
  if (!popupSeenAt_) {
    popupSeenAt_ = now;
    std::uniform_int_distribution<int> spread(0, kPopupSpread);
    popupPatience_ = kPopupPatience + spread(patience_);
    networkTurnedOn_ = false;
    return true;
  }
  if (networkTurnedOn_ || now - *popupSeenAt_ < popupPatience_) return true;
  engine::Debug::Log("Autoplay: switching the phone's network on to get past the popup");
  engine::Application::SetInternetReachability(
      engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  networkTurnedOn_ = true;
  return true;
}

bool Driver::DismissTutorialPanel(double now) {
  engine::GameObject* button = engine::GameObject::Find("ThirdLevelTutorialBTN");
  if (!button) return false;
  LiftFinger();
  Press(button, now);
  return true;
}

void Driver::AfterWin(double now) {
  if (attempt_.outcome == Outcome::None) {
    attempt_.outcome = Outcome::Won;
    if (!warmingUp_) ++won_;
    failsThisLevel_ = 0;
    // Leaving the level for the next one is part of the next level's time.
    levelStartedAt_ = now;
    LiftFinger();
  }
  // The coins count up on screen a few seconds after the win.
  if (!attempt_.paidAt && ShownCoins() > attempt_.cashAtStart) attempt_.paidAt = now;
  UIManager* ui = Ui();
  // A full reward box takes the place of Next: claim it when it is free, else skip it.
  if (ui && ui->freeRewardBTN && ui->freeRewardBTN->activeInHierarchy()) {
    Press(ui->freeRewardBTN.get(), now);
    return;
  }
  if (ui && ui->congratsPanel && ui->congratsPanel->activeInHierarchy()) {
    if (!attempt_.offerShownAt) {
      for (const auto& offer : ui->randomPanel)
        if (offer && offer->activeInHierarchy()) attempt_.offerShownAt = now;
      return;
    }
    if (now - *attempt_.offerShownAt >= kOfferSettle)
      Press(engine::GameObject::Find("SkipBTN"), now);
    return;
  }
  engine::GameObject* next = engine::GameObject::Find("NextBTN");
  if (!next) return;
  if (!attempt_.nextShownAt) attempt_.nextShownAt = now;
  const bool counted = attempt_.paidAt && now - *attempt_.paidAt >= kCoinCountUp;
  if (counted || now - *attempt_.nextShownAt >= kNextPatience) Press(next, now);
}

void Driver::AfterFail(double now) {
  if (attempt_.outcome == Outcome::None) {
    attempt_.outcome = Outcome::Failed;
    ++failed_;
    ++failsThisLevel_;
    LiftFinger();
  }
  if (engine::GameObject* retry = engine::GameObject::Find("RetryBTN")) {
    Press(retry, now);
    return;
  }
  // The challenge mode's last life lost: its panel offers a revive or "no thanks".
  Press(engine::GameObject::Find("NoThanksBTN"), now);
}

void Driver::Drive(::GameManager& game, double now) {
  SteeringWheelC* wheel = SteeringWheelC::Instance.get();
  engine::RectTransform* rect = wheel ? wheel->wheelTR.get() : nullptr;
  if (!wheel || !rect || !wheel->isActiveAndEnabled() || !game.GetCar) {
    LiftFinger();
    return;
  }
  if (!fingerDown_) {
    // Hold the wheel at its top: holding is the throttle.
    const engine::Rect box = rect->screenRect();
    wheelCentre_ = rect->screenPosition();
    wheelRadius_ = kGripRadius * engine::Mathf::Min(box.width, box.height);
    fingerAngle_ = 0.0f;
    engine::InputSimulator::Press(kFinger, PointOnWheel(wheelCentre_, wheelRadius_, fingerAngle_));
    fingerDown_ = true;
    fingerDownAt_ = now;
    return;
  }
  if (!wheel->WheelBeingHeld()) {
    // Not taken yet, or the wheel let go of the finger (it was hidden): lift it and hold anew.
    if (now - fingerDownAt_ > kPressLanding) LiftFinger();
    return;
  }
  const float wanted = WheelAngleFor(TargetBearing(game));
  const float step = engine::Mathf::Clamp(wanted - wheel->Angle(), -kFingerStep, kFingerStep);
  fingerAngle_ = engine::Mathf::Clamp(fingerAngle_ + step, -kFingerLimit, kFingerLimit);
  engine::InputSimulator::Move(kFinger, PointOnWheel(wheelCentre_, wheelRadius_, fingerAngle_));
}

float Driver::TargetBearing(::GameManager& game) const {
  const auto& level = GetLevelReference::Instance;
  if (!level || !game.GetCar) return 0.0f;
  const int32_t index = level->targetCounter;
  if (index < 0 || index >= static_cast<int32_t>(level->target.size())) return 0.0f;
  const auto& target = level->target[index];
  if (!target) return 0.0f;
  const engine::Transform& car = game.GetCar->transform();
  const engine::Vector3 toTarget = target->position() - car.position();
  return engine::Mathf::DeltaAngle(Heading(car.forward()), Heading(toTarget));
}

bool Driver::Press(engine::GameObject* object, double now) {
  if (!object || !object->activeInHierarchy()) return false;
  auto* button = object->GetComponent<engine::Button>();
  auto* rect = dynamic_cast<engine::RectTransform*>(&object->transform());
  if (!button || !rect || !button->IsInteractable()) return false;
  if (object->GetInstanceID() == lastPressedId_ && now - lastPressedAt_ < kRetapWait) return false;
  LiftFinger();
  lastPressedId_ = object->GetInstanceID();
  lastPressedAt_ = now;
  const engine::Vector2 point = rect->screenRect().center();
  engine::GameObject* hit = engine::EventSystem::Raycast(point);
  if (engine::EventSystem::FindHandler(hit, engine::PointerEvent::Click) != object) {
    // Something drawn over the button would take the tap: the scene is at fault, not the
    // player, so the run goes on with the button pressed directly (said once per button).
    if (coveredButtons_.insert(object->name()).second)
      engine::Debug::LogWarning("Autoplay: " + object->name() + " is covered by " +
                                (hit ? hit->name() : std::string("nothing")) +
                                "; pressing it directly");
    button->onClick.Invoke();
    return true;
  }
  engine::InputSimulator::Tap(kFinger, point);
  return true;
}

void Driver::LiftFinger() {
  if (!fingerDown_) return;
  engine::InputSimulator::Release(kFinger);
  fingerDown_ = false;
}

std::string Driver::StuckReason() const {
  if (NoInternetPopupShown())
    return LevelName() + " stayed behind the no-internet popup with the network on";
  if (!modeChosen_)
    return std::string("could not choose the ") +
           (mode_ == AutoplayOptions::Mode::Challenge ? "challenge" : "main") + " mode in the menu";
  if (attempt_.outcome == Outcome::Won)
    return LevelName() + " was won, but nothing on screen led on from it";
  if (attempt_.outcome == Outcome::Failed)
    return LevelName() + " was failed, and nothing on screen offered a retry";
  std::string reason = LevelName() + " not won";
  if (failsThisLevel_ > 0)
    reason += ", failed " + std::to_string(failsThisLevel_) +
              (failsThisLevel_ == 1 ? " time," : " times,");
  return reason;
}

void Driver::GiveUp(const std::string& why) {
  problem_ = why;
  LiftFinger();
}

std::string Driver::LevelName() const {
  const bool challenge = mode_ == AutoplayOptions::Mode::Challenge && !warmingUp_;
  return (challenge ? "challenge level " : "main level ") + std::to_string(levelNumber_);
}

}  // namespace app
