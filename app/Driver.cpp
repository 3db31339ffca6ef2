#include "app/Driver.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/ForkLiftActivity.h"
#include "game/Scripts/ForkLiftUpDown.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/QuardBikeActivity.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/Session.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Shop.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/SteeringWheelC.h"

namespace app {

namespace {

constexpr int kFinger = 0;
// The splash shows for 8 s of game time; it has long failed when nothing follows by then.
constexpr double kBootLimit = 30.0;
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
// An offer or a revive asked of a rewarded ad that never came is given up after this.
constexpr double kAdPatience = 8.0;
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
// How long the player holds the fork lift's Up button after taking the load.
constexpr double kForkHold = 1.5;
// The fork lift's speed, in m/s, under which the player counts it stopped at the load.
constexpr float kForkLiftStill = 0.2f;
// Near the load the player eases off (lets go of the wheel, the throttle) above a crawl, so the
// fork lift stops on the load, not past it.
constexpr float kForkLiftSlowing = 15.0f;
constexpr float kForkLiftCrawl = 3.0f;
// The menu's settings button, the three sound switches and the panel's close button, in the
// order a player taps them.
constexpr const char* kSoundSettingsTaps[] = {"SettingBTN", "MusicBTN", "SfxBTN", "HapticBTN",
                                              "SettingCloseBTN"};
// The shop is visited after this many wins, or up to kShopGapSpread more.
constexpr int kShopGapLeast = 3;
constexpr int kShopGapSpread = 2;
// One rewarded unlock in this many visits, when an ad item is left.
constexpr int kRewardedOneIn = 3;
// A tap in the shop lands within two frames; the next one waits this long.
constexpr double kShopSettle = 0.3;
// How long a player waits for a rewarded unlock to pay out before going on.
constexpr double kShopAdPatience = 10.0;
// The shop restores the cockpit in the first frames of a level.
constexpr double kCockpitRestored = 0.2;

// The shop's four kinds: their stored keys' stem and their buttons' stem.
constexpr const char* kItemNames[] = {"steering", "shifter", "leftItem", "rightItem"};
constexpr const char* kButtonStems[] = {"Steering", "Shifter", "LeftItem", "RightItem"};
constexpr int32_t kKinds = 4;

bool OnQuadBike() {
  return SetReferenceCarGameObject::Instance &&
         SetReferenceCarGameObject::Instance->is_QuardBikeActivity;
}

bool Shown(NameLookup& names, const char* name) {
  engine::GameObject* object = names.Find(name);
  return object && object->activeInHierarchy();
}

// The entry's catalogue row, or null when the shop has none at that index.
const UnLockItems* EntryOf(const Shop& shop, int32_t kind, int32_t id) {
  const auto& catalogue = shop.Catalogue(kind);
  if (id < 0 || id >= static_cast<int32_t>(catalogue.size())) return nullptr;
  return &catalogue[id];
}

int DrawShopGap(std::mt19937& random) {
  std::uniform_int_distribution<int> spread(0, kShopGapSpread);
  return kShopGapLeast + spread(random);
}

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

bool NoInternetPopupShown(NameLookup& names) {
  engine::GameObject* popup = names.Find("NoInternetPopup");
  return popup && popup->activeInHierarchy();
}

// A full-screen ad has the app away, or its loading overlay covers the screen.
bool AdHoldsTheScreen() {
  if (engine::Application::isPaused()) return true;
  const auto& ads = Mirthwood::Monetization::AdsManager::Instance;
  return ads && ads->adLoading && ads->adLoading->activeInHierarchy();
}

bool Shown(const engine::GameObject* object) {
  return object && object->activeInHierarchy();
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

float ForkLiftSpeed() {
  const auto& sheet = SetReferenceCarGameObject::Instance;
  const auto* body = sheet ? sheet->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
  return body ? body->velocity().magnitude() : 0.0f;
}

}  // namespace

Driver::Driver(AutoplayOptions::Mode mode, int levels, double levelTimeLimit, int32_t seed)
    : mode_(mode),
      levels_(levels),
      levelTimeLimit_(levelTimeLimit),
      patience_(static_cast<std::mt19937::result_type>(seed)),
      // Its own stream: a shop visit changes nothing else the seed draws.
      shopping_(static_cast<std::mt19937::result_type>(seed) ^ 0x5e1ec7u),
      winsUntilShop_(DrawShopGap(shopping_)),
      choices_(static_cast<uint32_t>(seed)),
      // Its own stream too, so the other levels draw as they did.
      forkLiftChoices_(static_cast<std::mt19937::result_type>(seed) ^ 0xf0841fu),
      photographer_(seed) {}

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
  // Until the splash has brought up "GamePlay" no level is under way.
  if (attempt_.gameId == 0 && now > kBootLimit) {
    GiveUp("the splash did not bring up GamePlay within " + Seconds(kBootLimit) + " s");
    return;
  }
  if (attempt_.gameId != 0 && now - levelStartedAt_ > levelTimeLimit_) {
    GiveUp(StuckReason() + " within " + Seconds(levelTimeLimit_) + " s of game time");
    return;
  }
  // The finger's last actions are still on their way to the screen.
  if (engine::InputSimulator::pendingCount() > 0) return;
  if (AdHoldsTheScreen()) {
    LiftFinger();
    return;
  }

  ::GameManager* game = Refrence::Instance ? Refrence::Instance->GameManager.get() : nullptr;
  if (!game || !game->sceneLoaded) {
    LiftFinger();
    return;
  }
  if (game->GetInstanceID() != attempt_.gameId) BeginAttempt(*game, now);
  if (WaitOutNoInternetPopup()) return;
  if (DismissTutorialPanel(now)) return;
  if (attemptsBegun_ - 1 == soundSettingsAttempt_ && PlaySoundSettings(now)) return;
  if (!cockpitChecked_ && now - attempt_.startedAt >= kCockpitRestored) {
    cockpitChecked_ = true;
    if (!CockpitShowsTheStoredChoice()) return;
  }
  if (Shopping(*game, now)) return;
  if (!modeChosen_) {
    ChooseMode(*game, now);
  } else if (RevivePanel(now)) {
    return;
  } else if (game->isWin) {
    AfterWin(now);
  } else if (game->isFailed) {
    AfterFail(now);
  } else if (!WorkCrane(now) && !WaitForPassengers() && !FightFire(now)) {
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
  ++attemptsBegun_;
  // The first level's time starts with the first gameplay scene, not with the splash.
  if (attempt_.gameId == 0) levelStartedAt_ = now;
  attempt_ = Attempt{};
  attempt_.gameId = game.GetInstanceID();
  attempt_.game = &game;
  attempt_.startedAt = now;
  attempt_.cashAtStart = ShownCoins();
  cockpitChecked_ = false;
  levelNumber_ =
      mode_ == AutoplayOptions::Mode::Challenge ? game.ChallengeLevel() : game.ClassicLevel();
}

bool Driver::PlaySoundSettings(double now) {
  if (soundSettingsStep_ >= std::size(kSoundSettingsTaps)) return false;
  if (Press(names_.Find(kSoundSettingsTaps[soundSettingsStep_]), now)) ++soundSettingsStep_;
  return true;
}

void Driver::ChooseMode(::GameManager& game, double now) {
  const bool challenge = mode_ == AutoplayOptions::Mode::Challenge;
  if (!modePressedAt_) {
    if (challenge && ChallengeLocked()) {
      WaitForUnlockOrWarmUp(game, now);
      return;
    }
    if (Press(names_.Find(challenge ? "ChallengeBTN" : "TarnwickBTN"), now)) modePressedAt_ = now;
    return;
  }
  const bool late = now - *modePressedAt_ >= kModeReloadWait;
  if (SaveStaticData::isTimeTrials != challenge) {
    if (late) GiveUp("pressing the mode button did not choose the mode");
    return;
  }
  // The loading panel reloads the scene in the chosen mode, and the next scene plays it.
  if (engine::GameObject* loading = names_.Find("LoadingPanel");
      loading && loading->activeInHierarchy()) {
    if (late) GiveUp("the loading panel did not reload the scene");
    return;
  }
  // A level of the chosen mode is loaded already: the menu closed on it.
  modeChosen_ = true;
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
  if (!Press(names_.Find("TarnwickBTN"), now)) return;
  warmingUp_ = true;
  modeChosen_ = true;
  levelNumber_ = game.ClassicLevel();
}

bool Driver::WaitOutNoInternetPopup() {
  if (!NoInternetPopupShown(names_)) {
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

bool Driver::ShopVisitDue(const ::GameManager& game) const {
  // Not while the mode's reload is awaited: the visit would be cut short.
  const bool awaitingReload = modePressedAt_ && !modeChosen_;
  return winsUntilShop_ <= 0 && !awaitingReload && !attempt_.drove && !game.isWin &&
         !game.isFailed && Shown(names_, "ShopBTN");
}

bool Driver::Shopping(::GameManager& game, double now) {
  if (shopStep_ == ShopStep::None) {
    if (!ShopVisitDue(game)) return false;
    shopStep_ = ShopStep::Open;
    shopStepAt_ = now - kShopSettle;
  }
  const Shop* shop = Shop::Instance.get();
  if (!shop) {
    EndShopping();
    return false;
  }
  if (now - shopStepAt_ >= kShopSettle) ShoppingStep(game, *shop, now);
  return !finished() && shopStep_ != ShopStep::None;
}

void Driver::ShoppingStep(::GameManager& game, const Shop& shop, double now) {
  const std::string buy = purchase_.kind < 0 ? "" : kButtonStems[purchase_.kind];
  const std::string watch = rewarded_.kind < 0 ? "" : kButtonStems[rewarded_.kind];
  const std::string select = selection_.kind < 0 ? "" : kButtonStems[selection_.kind];
  switch (shopStep_) {
    case ShopStep::None:
      return;
    case ShopStep::Open:
      TapThen("ShopBTN", ShopStep::Plan, now);
      return;
    case ShopStep::Plan:
      if (!Shown(names_, "ShopPanel")) {
        GiveUp("the shop button did not open the shop");
        return;
      }
      PlanPurchase(game, shop);
      shopStep_ = purchase_.kind >= 0   ? ShopStep::BuyTab
                  : rewarded_.kind >= 0 ? ShopStep::WatchTab
                                        : ShopStep::Close;
      return;
    case ShopStep::BuyTab:
      TapThen("CategoryBTN" + std::to_string(purchase_.kind), ShopStep::BuyTap, now);
      return;
    case ShopStep::BuyTap:
      balanceBeforePurchase_ = game.TotalCash();
      TapThen(buy + "Buy" + std::to_string(purchase_.id), ShopStep::Bought, now);
      return;
    case ShopStep::Bought:
      CheckPurchase(game, shop);
      selection_ = purchase_;
      shopStep_ = rewarded_.kind >= 0 ? ShopStep::WatchTab : ShopStep::SelectTab;
      return;
    case ShopStep::WatchTab:
      TapThen("CategoryBTN" + std::to_string(rewarded_.kind), ShopStep::WatchTap, now);
      return;
    case ShopStep::WatchTap:
      TapThen(watch + "Ad" + std::to_string(rewarded_.id), ShopStep::Watching, now);
      return;
    case ShopStep::Watching: {
      const UnLockItems* entry = EntryOf(shop, rewarded_.kind, rewarded_.id);
      if (entry && entry->isUnlocked()) {
        selection_ = rewarded_;
        shopStep_ = ShopStep::SelectTab;
      } else if (now - shopStepAt_ >= kShopAdPatience) {
        engine::Debug::Log("Autoplay: the rewarded ad paid nothing; going on");
        shopStep_ = ShopStep::SelectTab;
      }
      return;
    }
    case ShopStep::SelectTab:
      if (selection_.kind < 0) {
        shopStep_ = ShopStep::Close;
        return;
      }
      TapThen("CategoryBTN" + std::to_string(selection_.kind), ShopStep::SelectTap, now);
      return;
    case ShopStep::SelectTap:
      TapThen(select + "Item" + std::to_string(selection_.id), ShopStep::Selected, now);
      return;
    case ShopStep::Selected: {
      const std::string key = std::string("Selected_") + kItemNames[selection_.kind];
      if (engine::PlayerPrefs::GetInt(key) != selection_.id) {
        GiveUp("selecting " + std::string(kItemNames[selection_.kind]) + " " +
               std::to_string(selection_.id) + " in the shop did not store it");
        return;
      }
      if (!CockpitShowsTheStoredChoice()) return;
      shopStep_ = ShopStep::Close;
      return;
    }
    case ShopStep::Close:
      TapThen("ShopBackBTN", ShopStep::Closing, now);
      return;
    case ShopStep::Closing:
      if (Shown(names_, "ShopPanel")) {
        GiveUp("the shop's back button did not close the shop");
        return;
      }
      // The coins shown at the start of the level are those left after shopping.
      attempt_.cashAtStart = game.TotalCash();
      EndShopping();
      return;
  }
}

void Driver::TapThen(const std::string& name, ShopStep next, double now) {
  if (!Press(names_.Find(name), now)) {
    GiveUp("the shop's " + name + " could not be tapped");
    return;
  }
  shopStep_ = next;
  shopStepAt_ = now;
}

void Driver::PlanPurchase(const ::GameManager& game, const Shop& shop) {
  purchase_ = {};
  rewarded_ = {};
  selection_ = {};
  // The quad bike's wheel and shifter tabs are covered: those kinds are not on offer.
  bool coveredTabs = false;
  for (const auto& overlay : shop.lockPanelsImgs)
    if (overlay && overlay->activeInHierarchy()) coveredTabs = true;
  const int32_t balance = game.TotalCash();
  std::vector<Pick> byAd;
  for (int32_t kind = coveredTabs ? 2 : 0; kind < kKinds; ++kind) {
    for (const UnLockItems& entry : shop.Catalogue(kind)) {
      if (entry.isUnlocked()) continue;
      if (entry.cash <= 0) {
        byAd.push_back({kind, entry.ID, 0});
        continue;
      }
      const bool cheaper = purchase_.kind < 0 || entry.cash < purchase_.price;
      if (entry.cash <= balance && cheaper) purchase_ = {kind, entry.ID, entry.cash};
    }
  }
  std::uniform_int_distribution<int> oneIn(1, kRewardedOneIn);
  if (oneIn(shopping_) != 1 || byAd.empty()) return;
  std::uniform_int_distribution<std::size_t> which(0, byAd.size() - 1);
  rewarded_ = byAd[which(shopping_)];
}

void Driver::CheckPurchase(const ::GameManager& game, const Shop& shop) {
  const UnLockItems* entry = EntryOf(shop, purchase_.kind, purchase_.id);
  const std::string what =
      std::string(kItemNames[purchase_.kind]) + " " + std::to_string(purchase_.id);
  if (!entry || !entry->isUnlocked()) {
    GiveUp("buying " + what + " did not unlock it");
    return;
  }
  if (game.TotalCash() != balanceBeforePurchase_ - purchase_.price)
    GiveUp("buying " + what + " for " + std::to_string(purchase_.price) +
           " took the balance from " + std::to_string(balanceBeforePurchase_) + " to " +
           std::to_string(game.TotalCash()));
}

void Driver::EndShopping() {
  shopStep_ = ShopStep::None;
  purchase_ = {};
  rewarded_ = {};
  selection_ = {};
  winsUntilShop_ = DrawShopGap(shopping_);
}

bool Driver::CockpitShowsTheStoredChoice() {
  const DashBoard* dash = DashBoard::Instance.get();
  const Shop* shop = Shop::Instance.get();
  if (!dash || !shop) return true;
  for (int32_t kind = OnQuadBike() ? 2 : 0; kind < kKinds; ++kind) {
    const int32_t stored = engine::PlayerPrefs::GetInt(std::string("Selected_") + kItemNames[kind]);
    const UnLockItems* entry = EntryOf(*shop, kind, stored);
    if (!entry) continue;
    // Wheels and shifters show whether owned or not; the ornaments only when owned.
    const bool showsStored = kind < 2 || entry->isUnlocked();
    const auto& items = *dash->ItemsOfKind(kind);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const bool shown = items[i] && items[i]->activeSelf();
      if (shown == (showsStored && static_cast<int32_t>(i) == stored)) continue;
      GiveUp("the cockpit's " + std::string(kItemNames[kind]) + " " + std::to_string(i) + " is " +
             (shown ? "shown" : "hidden") + ", but the stored choice is " + std::to_string(stored));
      return false;
    }
  }
  return true;
}

bool Driver::DismissTutorialPanel(double now) {
  engine::GameObject* button = names_.Find("ThirdLevelTutorialBTN");
  if (!button) return false;
  LiftFinger();
  Press(button, now);
  return true;
}

void Driver::AfterWin(double now) {
  if (attempt_.outcome == Outcome::None) {
    attempt_.outcome = Outcome::Won;
    if (!warmingUp_) ++won_;
    --winsUntilShop_;
    failsThisLevel_ = 0;
    // Leaving the level for the next one is part of the next level's time.
    levelStartedAt_ = now;
    LiftFinger();
  }
  // The coins count up on screen a few seconds after the win.
  if (!attempt_.paidAt && ShownCoins() > attempt_.cashAtStart) attempt_.paidAt = now;
  if (ClaimOffer(now)) return;
  engine::GameObject* next = names_.Find("NextBTN");
  if (!next) return;
  if (!attempt_.nextShownAt) attempt_.nextShownAt = now;
  const bool counted = attempt_.paidAt && now - *attempt_.paidAt >= kCoinCountUp;
  if (counted || now - *attempt_.nextShownAt >= kNextPatience) Press(next, now);
}

bool Driver::ClaimOffer(double now) {
  UIManager* ui = Ui();
  // A full reward box takes the place of Next: claim it, for free or through a rewarded ad.
  if (!ui || !Shown(ui->congratsPanel.get())) return false;
  if (Shown(ui->freeRewardBTN.get())) {
    Press(ui->freeRewardBTN.get(), now);
    return true;
  }
  if (!attempt_.offerShownAt) {
    for (const auto& offer : ui->randomPanel)
      if (Shown(offer.get())) attempt_.offerShownAt = now;
    return true;
  }
  if (now - *attempt_.offerShownAt < kOfferSettle) return true;
  if (!attempt_.claimPressedAt) {
    engine::GameObject* claim = Shown(ui->rewardedAdSteeringBTN.get())
                                    ? ui->rewardedAdSteeringBTN.get()
                                    : names_.Find("RewardedAdDashBTN");
    if (Press(claim, now)) attempt_.claimPressedAt = now;
    return true;
  }
  // No ad came to pay for it: leave the box.
  if (now - *attempt_.claimPressedAt >= kAdPatience) Press(names_.Find("SkipBTN"), now);
  return true;
}

bool Driver::RevivePanel(double now) {
  UIManager* ui = Ui();
  if (!ui || !Shown(ui->TimerMode_FailedPanel.get())) {
    takesRevive_.reset();
    revivePressedAt_.reset();
    return false;
  }
  LiftFinger();
  if (!takesRevive_) takesRevive_ = std::uniform_int_distribution<int>(0, 1)(choices_) == 1;
  if (*takesRevive_ && !revivePressedAt_) {
    if (Press(names_.Find("ReviveBTN"), now)) revivePressedAt_ = now;
    return true;
  }
  // Declined, or the ad never came.
  if (!*takesRevive_ || now - *revivePressedAt_ >= kAdPatience)
    Press(names_.Find("NoThanksBTN"), now);
  return true;
}

void Driver::AfterFail(double now) {
  if (attempt_.outcome == Outcome::None) {
    attempt_.outcome = Outcome::Failed;
    ++failed_;
    ++failsThisLevel_;
    LiftFinger();
  }
  if (engine::GameObject* retry = names_.Find("RetryBTN")) {
    Press(retry, now);
    return;
  }
  // The challenge mode's last life lost: its panel offers a revive or "no thanks".
  Press(names_.Find("NoThanksBTN"), now);
}

void Driver::Drive(::GameManager& game, double now) {
  if (PlayForkLift(now)) return;
  if (TakePhotos(now)) return;
  if (RideTheTrain()) return;
  SteeringWheelC* wheel = SteeringWheelC::Instance.get();
  engine::RectTransform* rect = wheel ? wheel->wheelTR.get() : nullptr;
  if (!wheel || !rect || !wheel->isActiveAndEnabled() || !game.GetCar) {
    LiftFinger();
    return;
  }
  // Off the wheel the car brakes: it waits there for the walkers and the green light.
  if (pedestrians_.HoldsTheCar(attempt_.gameId, game.GetCar->transform())) {
    LiftFinger();
    return;
  }
  if (!fingerDown_) {
    attempt_.drove = true;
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

bool Driver::WorkCrane(double now) {
  if (!CraneOperator::Active()) {
    crane_.Release();
    return false;
  }
  LiftFinger();
  crane_.Tick(now);
  return true;
}

bool Driver::TakePhotos(double now) {
  if (!Photographer::Active()) return false;
  LiftFinger();
  if (Press(photographer_.Wanted(attempt_.gameId, now), now)) photographer_.Tapped(now);
  return true;
}

bool Driver::WaitForPassengers() {
  const auto& errand = PickAndDropActivity::Instance;
  if (!errand || !errand->isMoving) return false;
  LiftFinger();
  return true;
}

bool Driver::FightFire(double now) {
  if (!FireFighter::Active()) {
    fireFighter_.Release();
    return false;
  }
  LiftFinger();
  fireFighter_.Tick(now);
  return true;
}

bool Driver::PlayForkLift(double now) {
  const auto& activity = ForkLiftActivity::Instance;
  const auto& up = ForkLiftUpDown::Instance;
  if (!activity || !up || up->buttonType != ForkLiftUpDown::ButtonType::Up) return false;
  if (forkLift_.gameId != attempt_.gameId) {
    forkLift_ = ForkLiftPlay{};
    forkLift_.gameId = attempt_.gameId;
  }
  switch (forkLift_.step) {
    case ForkStep::Intro: {
      engine::GameObject* skip = names_.Find("SkipBTN");
      if (!Shown(skip)) {
        forkLift_.step = ForkStep::ToLoad;
        return false;
      }
      if (!forkLift_.skipsIntro)
        forkLift_.skipsIntro = std::bernoulli_distribution(0.5)(forkLiftChoices_);
      LiftFinger();
      if (*forkLift_.skipsIntro) Press(skip, now);
      return true;
    }
    case ForkStep::ToLoad:
      if (up->oneTimeRunCode) return false;
      if (!activity->isTrigger_PickUp) return CoastToLoad();
      // At the load: let go of the wheel, stop, take the load with Up and keep holding to lift it.
      LiftFinger();
      if (ForkLiftSpeed() >= kForkLiftStill || !PressForkButton(up->gameObject())) return true;
      forkLift_.step = ForkStep::Lifting;
      forkLift_.liftedAt = now;
      return true;
    case ForkStep::Lifting:
      if (now - forkLift_.liftedAt < kForkHold) return true;
      engine::InputSimulator::Release(kFinger);
      forkLift_.step = ForkStep::Carrying;
      return true;
    case ForkStep::Carrying:
      return false;
  }
  return false;
}

bool Driver::CoastToLoad() {
  const auto& level = GetLevelReference::Instance;
  const auto& sheet = SetReferenceCarGameObject::Instance;
  if (!level || !sheet || level->target.empty() || !level->target.front()) return false;
  const float away =
      engine::Vector3::Distance(sheet->transform().position(), level->target.front()->position());
  if (away > kForkLiftSlowing || ForkLiftSpeed() <= kForkLiftCrawl) return false;
  LiftFinger();
  return true;
}

bool Driver::RideTheTrain() {
  const auto& ride = QuardBikeActivity::Instance;
  const auto& bike = SetReferenceCarGameObject::Instance;
  if (!ride || !ride->trainDuba || !bike) return false;
  if (bike->transform().parent() != ride->trainDuba.get()) return false;
  LiftFinger();
  return true;
}

bool Driver::PressForkButton(engine::GameObject& button) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Vector3 at = camera->WorldToScreenPoint(button.transform().position());
  const engine::Vector2 point{at.x, at.y};
  engine::GameObject* hit = at.z > 0.0f ? engine::EventSystem::Raycast(point) : nullptr;
  if (engine::EventSystem::FindHandler(hit, engine::PointerEvent::Down) != &button) {
    if (!forkLift_.warned)
      engine::Debug::LogWarning("Autoplay: the camera does not reach " + button.name() + " (" +
                                (hit ? hit->name() : std::string("nothing")) + " is in the way)");
    forkLift_.warned = true;
    return false;
  }
  engine::InputSimulator::Press(kFinger, point);
  return true;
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
  if (NoInternetPopupShown(names_))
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
