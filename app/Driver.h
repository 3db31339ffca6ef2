#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "app/AutoplayOptions.h"
#include "app/CraneOperator.h"
#include "app/FireFighter.h"
#include "app/NameLookup.h"
#include "app/PedestrianWatch.h"
#include "app/Photographer.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}  // namespace engine

class GameManager;
class Shop;
class UIManager;

namespace app {

// The autoplay's player. Between two frames it looks at the game as a player would see it and
// queues what its one finger does in the next: it chooses the mode with the menu's button and
// waits for the loading panel's reload when one comes (playing main levels first while the
// challenge mode is locked), holds the on-screen wheel and
// turns it toward the current target, and taps what the end of a level offers (Next after a
// win, Retry after a fail, the reward box's claim, free or through a rewarded ad, else its skip;
// on the challenge mode's revive panel, a revive through a rewarded ad or "no thanks", drawn
// from the seed). While an ad or its loading overlay holds the screen it waits, as a player
// does. Everything goes through the touch screen, like a finger. A no-internet popup is got past
// as a player would: after a while (drawn from the seed) the phone's network is switched on.
// Every few levels (drawn from the seed) it opens the shop from the menu, buys the cheapest item
// it can afford and does not own yet, sometimes unlocks one through a rewarded ad, selects what
// it got and closes the shop; at every start it checks that the cockpit shows the stored choices.
// A tutorial panel that waits for its button is got past by pressing it. On the crane level it
// works the crane as a player does: it drags the crane's handle toward each piece and taps the
// cockpit's push button to pick it up and to drop it on the truck. At a pickup it stops and
// waits, hands off the wheel, until the passengers are aboard and the controls are back. It
// stands, finger off the wheel, while a pedestrian is in the car's way or about to step into it,
// and while the crossing's light is red. At the zoo it takes photos and saves them with the photo
// panel's buttons. On the fire-truck level it drags the water handle to aim the jet at each fire
// until all are out.
class Driver {
 public:
  Driver(AutoplayOptions::Mode mode, int levels, double levelTimeLimit, int32_t seed);

  // Looks at the game after a frame and plans the next one.
  void Tick();

  // On this load of "GamePlay" (0 the first), the player opens the settings from the menu and
  // flips each of the three sound switches once before playing; -1: never.
  void SetSoundSettingsAttempt(int attempt) { soundSettingsAttempt_ = attempt; }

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
  enum class ShopStep {
    None,
    Open,
    Plan,
    BuyTab,
    BuyTap,
    Bought,
    WatchTab,
    WatchTap,
    Watching,
    SelectTab,
    SelectTap,
    Selected,
    Close,
    Closing
  };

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
    std::optional<double> claimPressedAt;
    // The finger has been on the wheel: the level has started, the menu is going.
    bool drove = false;
  };

  void BeginAttempt(::GameManager& game, double now);
  // Taps through the settings panel, one button per call; false once it is closed again.
  bool PlaySoundSettings(double now);
  void ChooseMode(::GameManager& game, double now);
  // The challenge button is under its lock: wait for this start's unlock, or play a main
  // level towards it.
  void WaitForUnlockOrWarmUp(::GameManager& game, double now);
  // The no-internet popup covers the level: wait, turn the network on, wait for it to go.
  // False when no popup is up.
  bool WaitOutNoInternetPopup();
  // A shop visit at the menu: one step per tick. False once the visit is over or not due.
  bool Shopping(::GameManager& game, double now);
  // Whether a visit may begin now: due, at the menu, before the level has started.
  bool ShopVisitDue(const ::GameManager& game) const;
  void ShoppingStep(::GameManager& game, const ::Shop& shop, double now);
  void PlanPurchase(const ::GameManager& game, const ::Shop& shop);
  // Taps the named button of the shop; the visit moves on to `next` once the tap is sent.
  void TapThen(const std::string& name, ShopStep next, double now);
  void CheckPurchase(const ::GameManager& game, const ::Shop& shop);
  void EndShopping();
  // The cockpit shows what the store says is chosen; false (with the run given up) otherwise.
  bool CockpitShowsTheStoredChoice();
  // A tutorial panel waits for its button: press it. False when none is up.
  bool DismissTutorialPanel(double now);
  void AfterWin(double now);
  void AfterFail(double now);
  // The reward box's offer; true while it is on screen.
  bool ClaimOffer(double now);
  // The challenge mode's revive panel after the last life; true while it is on screen.
  bool RevivePanel(double now);
  // The crane level's loading job, once the crane is up: true while the crane has the hand.
  bool WorkCrane(double now);
  // A pickup's passengers are walking to the car: hands off the wheel until they are aboard.
  bool WaitForPassengers();
  // The fire-truck level's fire fight: true while the water handle has the hand.
  bool FightFire(double now);
  void Drive(::GameManager& game, double now);
  // The fork-lift level: skips or waits out the intro, stops at the load, taps Up to take it and
  // holds Up to lift it before driving on to the truck. True while it holds the finger.
  bool PlayForkLift(double now);
  // On the way to the load, lets the fork lift coast down to a crawl; true while it coasts.
  bool CoastToLoad();
  // The zoo's photo panel: takes and saves photos through its buttons. True while it is up.
  bool TakePhotos(double now);
  // The quad-bike level: the bike is ridden up the ramp like any road; once the train zone has
  // parked it on the wagon the ride is the train's, and the player keeps off the controls until
  // the win. True while the bike rides the wagon.
  bool RideTheTrain();
  // Presses a fork button through the touch screen; false (warned once) while the camera's ray
  // does not reach it.
  bool PressForkButton(engine::GameObject& button);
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
  // This scene's main level is played only to reach the challenge unlock; it does not count.
  bool warmingUp_ = false;

  // The objects it looks for by name every frame; a cache, so the const looks use it too.
  mutable NameLookup names_;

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
  int attemptsBegun_ = 0;
  int soundSettingsAttempt_ = -1;
  size_t soundSettingsStep_ = 0;

  // The shop: wins until the next visit, and the visit under way.
  struct Pick {
    int32_t kind = -1;
    int32_t id = -1;
    int32_t price = 0;
  };
  std::mt19937 shopping_;
  int winsUntilShop_ = 0;
  ShopStep shopStep_ = ShopStep::None;
  double shopStepAt_ = 0.0;
  Pick purchase_;
  Pick rewarded_;
  Pick selection_;
  int32_t balanceBeforePurchase_ = 0;
  bool cockpitChecked_ = false;

  uint64_t lastPressedId_ = 0;
  double lastPressedAt_ = 0.0;
  std::set<std::string> coveredButtons_;

  CraneOperator crane_;
  FireFighter fireFighter_;
  PedestrianWatch pedestrians_;

  // Whether to watch the ad for a revive, drawn once per panel.
  std::minstd_rand choices_;
  std::optional<bool> takesRevive_;
  std::optional<double> revivePressedAt_;

  // The fork lift's intro and lift, for one load of "GamePlay".
  enum class ForkStep { Intro, ToLoad, Lifting, Carrying };
  struct ForkLiftPlay {
    uint64_t gameId = 0;
    ForkStep step = ForkStep::Intro;
    std::optional<bool> skipsIntro;
    double liftedAt = 0.0;
    bool warned = false;
  };
  std::mt19937 forkLiftChoices_;
  ForkLiftPlay forkLift_;

  Photographer photographer_;
};

}  // namespace app
