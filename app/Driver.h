#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "app/AutoplayOptions.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}  // namespace engine

class GameManager;
class UIManager;

namespace app {

// The autoplay's player. Between two frames it looks at the game as a player would see it and
// queues what its one finger does in the next: it chooses the mode with the menu's button
// (playing main levels first while the challenge mode is locked), holds the on-screen wheel and
// turns it toward the current target, and taps what the end of a level offers (Next after a
// win, Retry after a fail, the free claim of a reward box, else the box's skip). Everything goes
// through the touch screen, like a finger. A no-internet popup is got past as a player would:
// after a while (drawn from the seed) the phone's network is switched on; a tutorial panel
// that waits for its button is got past by pressing it.
class Driver {
 public:
  Driver(AutoplayOptions::Mode mode, int levels, double levelTimeLimit, int32_t seed);

  // Looks at the game after a frame and plans the next one.
  void Tick();

  bool finished() const { return done_ || !problem_.empty(); }
  bool succeeded() const { return done_ && problem_.empty(); }
  // Why the run gave up; empty while it goes on or once it has succeeded.
  const std::string& problem() const { return problem_; }
  int levelsWon() const { return won_; }
  int levelsFailed() const { return failed_; }

  // The finger's point at `angle` degrees clockwise from straight up around the wheel's centre.
  static engine::Vector2 PointOnWheel(engine::Vector2 centre, float radius, float angle);
  // How far to turn the wheel, in wheel degrees (right positive), for a target that lies
  // `bearing` degrees to the right of the car's heading.
  static float WheelAngleFor(float bearing);

 private:
  enum class Outcome { None, Won, Failed };

  // One load of "GamePlay".
  struct Attempt {
    uint64_t gameId = 0;
    engine::Ref<::GameManager> game;
    Outcome outcome = Outcome::None;
    double startedAt = 0.0;
    // What the coin texts showed when the scene started.
    int32_t cashAtStart = 0;
    std::optional<double> paidAt;
    std::optional<double> nextShownAt;
    std::optional<double> offerShownAt;
  };

  void BeginAttempt(::GameManager& game, double now);
  void ChooseMode(::GameManager& game, double now);
  // The challenge button is under its lock: wait for this start's unlock, or play a main
  // level towards it.
  void WaitForUnlockOrWarmUp(::GameManager& game, double now);
  // The no-internet popup covers the level: wait, turn the network on, wait for it to go.
  // False when no popup is up.
  bool WaitOutNoInternetPopup();
  // A tutorial panel waits for its button: press it. False when none is up.
  bool DismissTutorialPanel(double now);
  void AfterWin(double now);
  void AfterFail(double now);
  void Drive(::GameManager& game, double now);
  float TargetBearing(::GameManager& game) const;

  // Taps the button on this object when it is shown and can be pressed; false otherwise.
  bool Press(engine::GameObject* object, double now);
  void LiftFinger();
  void GiveUp(const std::string& why);
  // What kept the current level from being won, for the give-up message.
  std::string StuckReason() const;
  std::string LevelName() const;

  const AutoplayOptions::Mode mode_;
  const int levels_;
  const double levelTimeLimit_;

  Attempt attempt_;
  int won_ = 0;
  int failed_ = 0;
  int failsThisLevel_ = 0;
  int32_t levelNumber_ = 0;
  double levelStartedAt_ = 0.0;
  bool done_ = false;
  std::string problem_;

  bool modeChosen_ = false;
  std::optional<double> modePressedAt_;
  bool modeReloadAsked_ = false;
  // This scene's main level is played only to reach the challenge unlock; it does not count.
  bool warmingUp_ = false;

  // The finger: down on the wheel, or up.
  bool fingerDown_ = false;
  double fingerDownAt_ = 0.0;
  engine::Vector2 wheelCentre_;
  float wheelRadius_ = 0.0f;
  float fingerAngle_ = 0.0f;

  // The no-internet popup: when it was first seen (game time) and how long the player takes.
  std::mt19937 patience_;
  std::optional<double> popupSeenAt_;
  double popupPatience_ = 0.0;
  bool networkTurnedOn_ = false;

  uint64_t lastPressedId_ = 0;
  double lastPressedAt_ = 0.0;
  std::set<std::string> coveredButtons_;
};

}  // namespace app
