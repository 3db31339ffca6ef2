#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/GamePlay.h"
#include "content/tables/ShopCatalogue.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/RectTransform.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Shop.h"
#include "tests/game/Scripts/GamePlayHarness.h"
#include "tests/scenarios/OnlineAds.h"

namespace {

using gameplaytest::Logged;
using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;
using Mirthwood::Monetization::AdsManager;

// One item kind as the shop's buttons and the cockpit know it.
struct KindCase {
  const char* name;
  int32_t kind;
  const char* itemName;
  const char* eventPrefix;
  // The stem of its buttons' names ("SteeringBuy1", "SteeringAd3").
  const char* buttons;
  std::vector<UnLockItems> (*catalogue)();
  // The grant of the last rewarded request.
  void (Shop::*afterAd)();
};

void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

const KindCase kKinds[] = {
    {"Steering", 0, "steering", "steering", "Steering", content::SteeringCatalogue,
     &Shop::after_video},
    {"Shifter", 1, "shifter", "gear", "Shifter", content::ShifterCatalogue, &Shop::after_gear},
    {"LeftItem", 2, "leftItem", "ldash", "LeftItem", content::LeftItemCatalogue,
     &Shop::after_dashboard},
    {"RightItem", 3, "rightItem", "rdash", "RightItem", content::RightItemCatalogue,
     &Shop::after_rughtdash},
};

// The first entry of the catalogue that `pick` accepts.
UnLockItems FirstEntry(const std::vector<UnLockItems>& catalogue,
                       const std::function<bool(const UnLockItems&)>& pick) {
  const auto it = std::find_if(catalogue.begin(), catalogue.end(), pick);
  if (it == catalogue.end()) {
    ADD_FAILURE() << "no such entry in the catalogue";
    return {};
  }
  return *it;
}

bool ByCoins(const UnLockItems& item) {
  return !item.isFree && item.cash > 0;
}

bool ByAd(const UnLockItems& item) {
  return content::UnlockedByRewardedAd(item);
}

// Content's own "GamePlay" with its services, its shop worked by touch.
class ShopGamePlayTest : public ::testing::Test {
 protected:
  void SetUp() override { gameplaytest::ResetGameState(); }

  GameManager& Start() {
    game = gameplaytest::StartGamePlay(stepper);
    if (!game) ADD_FAILURE() << "the level never became ready";
    // The shop restores the cockpit in the frames after the level is ready.
    stepper.Step(2);
    return *game;
  }

  // Loads "GamePlay" again, as Next and the reward claims do.
  void Reload() {
    ASSERT_TRUE(gameplaytest::LoadGamePlay(stepper));
    game = gameplaytest::CurrentGameManager();
    stepper.Step(2);
  }

  static Shop& TheShop() { return *Shop::Instance; }

  void Tap(const std::string& name) {
    engine::GameObject* object = gameplaytest::Find(name);
    ASSERT_TRUE(object && object->activeInHierarchy()) << name << " is not on screen";
    ASSERT_TRUE(gameplaytest::TapWidget(name)) << name;
    stepper.Step(3);
  }

  void OpenPage(int32_t kind) {
    if (!gameplaytest::Find("ShopPanel")) Tap("ShopBTN");
    Tap("CategoryBTN" + std::to_string(kind));
  }

  static const std::vector<engine::Ref<engine::GameObject>>& Cockpit(int32_t kind) {
    return *DashBoard::Instance->ItemsOfKind(kind);
  }

  // The indexes of the kind's 3-D items shown in the cockpit.
  static std::vector<int> Shown(int32_t kind) {
    std::vector<int> shown;
    const auto& items = Cockpit(kind);
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] && items[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }

  // The "Item_Buy" one-shots still playing.
  static int ItemBuySounds() {
    auto& audio = AudioManager::Manager;
    if (!audio || !audio->m_sfxAudioSource) return 0;
    const auto& shots = audio->m_sfxAudioSource->oneShots();
    return static_cast<int>(std::count_if(shots.begin(), shots.end(), [](const auto& shot) {
      return shot.clip && shot.clip->name() == AUDIO::ITEM_BUY;
    }));
  }

  static const UnLockItems& ShopEntry(int32_t kind, int32_t ID) {
    const Shop& shop = TheShop();
    const std::vector<UnLockItems>* catalogues[] = {&shop.steeringItems, &shop.shiftersItems,
                                                    &shop.leftItems, &shop.rightItems};
    return (*catalogues[kind])[ID];
  }

  static bool Active(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
  }

  engine::testing::Stepper stepper{0.02};
  GameManager* game = nullptr;
};

class ShopKindTest : public ShopGamePlayTest, public ::testing::WithParamInterface<KindCase> {};

// A coin unlock through the entry's price button: too few coins only log the click; the exact
// price buys it (key, lock, sound, the balance stored at once and counted down on screen);
// buying an owned entry charges again; the purchase selects nothing.
TEST_P(ShopKindTest, ACoinUnlockNeedsThePriceAndTakesItOnce) {
  const KindCase& c = GetParam();
  const UnLockItems entry = FirstEntry(c.catalogue(), ByCoins);
  const std::string id = std::to_string(entry.ID);
  const std::string key = c.itemName + id;
  const std::string click = std::string(c.eventPrefix) + "_" + id + "_cash_click";
  engine::PlayerPrefs::SetInt("TotalCash", entry.cash - 1);
  Start();
  const int selectedBefore = engine::PlayerPrefs::GetInt(std::string("Selected_") + c.itemName);
  OpenPage(c.kind);

  engine::Debug::ClearLines();
  Tap(std::string(c.buttons) + "Buy" + id);
  EXPECT_TRUE(Logged(click));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 0);
  EXPECT_EQ(game->TotalCash(), entry.cash - 1);
  EXPECT_EQ(ItemBuySounds(), 0);
  const UnLockItems& shown = ShopEntry(c.kind, entry.ID);
  EXPECT_TRUE(Active(shown.lockIMG)) << "still locked";

  game->SetTotalCash(entry.cash);
  engine::Debug::ClearLines();
  Tap(std::string(c.buttons) + "Buy" + id);
  EXPECT_TRUE(Logged(click));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 1);
  EXPECT_EQ(game->TotalCash(), 0) << "stored at once";
  EXPECT_EQ(ItemBuySounds(), 1);
  EXPECT_FALSE(Active(shown.lockIMG));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string("Selected_") + c.itemName), selectedBefore);
  stepper.StepFor(1.1);
  EXPECT_EQ(gameplaytest::ShownCash(), "0");

  // Owned already: the price is taken again, as the shop has always done.
  game->SetTotalCash(entry.cash + 7);
  const int sounds = ItemBuySounds();
  (TheShop().*(c.kind == 0   ? &Shop::UnLockSteering
               : c.kind == 1 ? &Shop::UnLockShifter
               : c.kind == 2 ? &Shop::UnLockLefftItem
                             : &Shop::UnLockRightItem))(entry.ID);
  EXPECT_EQ(game->TotalCash(), 7);
  EXPECT_EQ(ItemBuySounds(), sounds + 1);
}

// The rewarded unlock goes through the ads facade: offline no ad is ready and nothing is
// granted; online the stand-in's ad plays to its end and only its reward grants the entry
// (without selecting it).
TEST_P(ShopKindTest, ARewardedUnlockGrantsOnlyOnTheReward) {
  const KindCase& c = GetParam();
  const UnLockItems entry = FirstEntry(c.catalogue(), ByAd);
  const std::string id = std::to_string(entry.ID);
  const std::string key = c.itemName + id;
  const std::string events = std::string(c.eventPrefix) + "_" + id + "_rvd_";
  Start();
  OpenPage(c.kind);

  Tap(std::string(c.buttons) + "Ad" + id);
  EXPECT_TRUE(Logged(events + "click"));
  EXPECT_EQ(TheShop().iddd, entry.ID);
  stepper.StepFor(5.0);
  EXPECT_FALSE(Logged(events + "received")) << "offline: no ad, no grant";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 0);

  ASSERT_TRUE(onlineads::GoOnline(stepper));
  Tap(std::string(c.buttons) + "Ad" + id);
  ASSERT_TRUE(stepper.StepUntil([&] { return Logged(events + "received"); }, 20.0));
  EXPECT_TRUE(Logged(events + "showed"));
  EXPECT_FALSE(Logged(events + "failed"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 1);
  EXPECT_FALSE(Active(ShopEntry(c.kind, entry.ID).lockIMG));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string("Selected_") + c.itemName), 0)
      << "a grant selects nothing";
  EXPECT_EQ(ItemBuySounds(), 0);

  // The grant of the last request: the ID asked for last, whatever was granted since.
  engine::PlayerPrefs::SetInt(key, 0);
  (TheShop().*c.afterAd)();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShopKindTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                           return std::string(info.param.name);
                         });

// Stored choices come back at every start: a wheel and a shifter whether owned or not, a left or
// right item only when owned (an unowned one leaves that kind empty and its key as it was).
TEST_F(ShopGamePlayTest, TheStoredChoiceIsRestoredAtEveryStart) {
  engine::PlayerPrefs::SetInt("Selected_steering", 5);
  engine::PlayerPrefs::SetInt("Selected_shifter", 3);
  engine::PlayerPrefs::SetInt("shifter3", 1);
  engine::PlayerPrefs::SetInt("Selected_leftItem", 4);
  engine::PlayerPrefs::SetInt("Selected_rightItem", 2);
  engine::PlayerPrefs::SetInt("rightItem2", 1);
  Start();
  EXPECT_EQ(Shown(0), std::vector<int>{5}) << "not owned, shown all the same";
  EXPECT_EQ(DashBoard::Instance->currentSteering_3d, 5);
  EXPECT_EQ(Shown(1), std::vector<int>{3});
  EXPECT_EQ(DashBoard::Instance->currentShifter_3d, 3);
  EXPECT_EQ(Shown(2), std::vector<int>{}) << "not owned: nothing on the left";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Selected_leftItem"), 4);
  EXPECT_EQ(Shown(3), std::vector<int>{2});
  EXPECT_TRUE(Active(TheShop().steeringItems[5].tickIMG));
  EXPECT_FALSE(Active(TheShop().steeringItems[5].lockIMG)) << "a selection hides the lock";
  EXPECT_TRUE(Active(TheShop().steeringItems[6].lockIMG));
  EXPECT_FALSE(Active(TheShop().shiftersItems[3].lockIMG));

  // Tried on in the shop: an unowned wheel is shown and stored, an unowned ornament clears.
  OpenPage(0);
  Tap("SteeringItem2");
  EXPECT_EQ(Shown(0), std::vector<int>{2});
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Selected_steering"), 2);
  OpenPage(3);
  Tap("RightItemItem5");
  EXPECT_EQ(Shown(3), std::vector<int>{});
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Selected_rightItem"), 2);

  Reload();
  EXPECT_EQ(Shown(0), std::vector<int>{2});
  EXPECT_EQ(Shown(1), std::vector<int>{3});
  EXPECT_EQ(Shown(3), std::vector<int>{2});

  // Nothing stored: entry 0 of each kind, the free ones.
  for (const char* key :
       {"Selected_steering", "Selected_shifter", "Selected_leftItem", "Selected_rightItem"})
    engine::PlayerPrefs::DeleteKey(key);
  Reload();
  for (int32_t kind = 0; kind < 4; ++kind) EXPECT_EQ(Shown(kind), std::vector<int>{0}) << kind;
}

// A damaged store or a button past the catalogue: a warning, and the cockpit as it was.
TEST_F(ShopGamePlayTest, IndexesPastTheCataloguesOnlyWarn) {
  engine::PlayerPrefs::SetInt("Selected_steering", 40);
  engine::PlayerPrefs::SetInt("Selected_shifter", -3);
  Start();
  EXPECT_EQ(Shown(0), std::vector<int>{0});
  EXPECT_EQ(DashBoard::Instance->currentSteering_3d, 0);
  EXPECT_EQ(Shown(1), std::vector<int>{0});
  EXPECT_TRUE(engine::Debug::Contains("Shop: no steering 40 in the catalogue"));

  engine::Debug::ClearLines();
  game->SetTotalCash(100000);
  TheShop().SelectLeftItem(99);
  TheShop().UnLockRightItem(99);
  TheShop().RightDashItem_Granted(99);
  TheShop().ShowCategoryItems(7);
  EXPECT_EQ(game->TotalCash(), 100000);
  EXPECT_TRUE(Logged("rdash_99_cash_click"));
  EXPECT_TRUE(engine::Debug::Contains("Shop: no category page 7"));
  EXPECT_EQ(Shown(2), std::vector<int>{0});
  EXPECT_TRUE(Active(TheShop().allCategoryPanels[0])) << "the open page stays";
}

// A random unlock picks among the entries not owned yet and selects what it picked; with all
// owned it unlocks nothing and still selects one.
TEST_F(ShopGamePlayTest, ARandomUnlockTakesAnEntryNotOwnedYet) {
  Start();
  const auto& shifters = TheShop().shiftersItems;
  const int32_t count = static_cast<int32_t>(shifters.size());
  for (int32_t id = 0; id < count - 2; ++id)
    engine::PlayerPrefs::SetInt("shifter" + std::to_string(id), 1);
  std::vector<int32_t> unlocked;
  for (int round = 0; round < 2; ++round) {
    TheShop().UnlockRandomShifter();
    const int32_t picked = TheShop().getRandomItem.ID;
    EXPECT_GE(picked, count - 2);
    EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), picked), 0) << "picked twice";
    unlocked.push_back(picked);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("shifter" + std::to_string(picked)), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Selected_shifter"), picked);
    EXPECT_EQ(Shown(1), std::vector<int>{picked});
    EXPECT_EQ(DashBoard::Instance->currentShifter_3d, picked);
  }
  const int cash = game->TotalCash();
  TheShop().UnlockRandomShifter();
  EXPECT_EQ(Shown(1), std::vector<int>{TheShop().getRandomItem.ID}) << "all owned: still selected";
  EXPECT_EQ(game->TotalCash(), cash);
}

// Two purchases within a second, and one while the win's coins are counted up: the stored
// balance is exact at once, each test of the price reads it, and the texts end on it.
TEST_F(ShopGamePlayTest, QuickPurchasesKeepTheBalanceExact) {
  const UnLockItems shifter = FirstEntry(content::ShifterCatalogue(), ByCoins);
  const UnLockItems steering = FirstEntry(content::SteeringCatalogue(), ByCoins);
  const int32_t start = shifter.cash + steering.cash + 50;
  engine::PlayerPrefs::SetInt("TotalCash", start);
  Start();
  TheShop().UnLockShifter(shifter.ID);
  stepper.StepFor(0.3);
  TheShop().UnLockSteering(steering.ID);
  EXPECT_EQ(game->TotalCash(), 50);
  // The texts still show more than 50 now; the price test reads the store.
  TheShop().UnLockSteering(steering.ID);
  EXPECT_EQ(game->TotalCash(), 50);
  stepper.StepFor(1.2);
  EXPECT_EQ(gameplaytest::ShownCash(), "50");

  game->SetTotalCash(steering.cash - 40);
  game->win();
  stepper.StepFor(5.4);  // the award is stored at 2 s and counted up from 5 s
  ASSERT_EQ(game->TotalCash(), steering.cash + 60);
  TheShop().UnLockSteering(steering.ID);
  EXPECT_EQ(game->TotalCash(), 60);
  stepper.StepFor(1.5);
  EXPECT_EQ(gameplaytest::ShownCash(), "60");
  EXPECT_EQ(game->TotalCash(), 60);
}

// The interior view lifts the dashboard to 2.5 over half a second and lowers it back, from the
// shop's button and its own back button.
TEST_F(ShopGamePlayTest, TheInteriorViewLiftsTheDashboardAndLowersItBack) {
  Start();
  // The cockpit's own slide into view is over by then.
  stepper.StepFor(1.5);
  engine::Transform& dash = DashBoard::Instance->transform();
  const engine::Vector3 normal = dash.position();
  Tap("ShopBTN");
  engine::Debug::ClearLines();
  Tap("InteriorBTN");
  EXPECT_TRUE(Logged("level_1_interior_click"));
  EXPECT_FALSE(gameplaytest::Find("ShopPanel"));
  EXPECT_GT(dash.position().y, normal.y);
  EXPECT_LT(dash.position().y, 2.5f);
  stepper.StepFor(0.6);
  EXPECT_EQ(dash.position(), engine::Vector3(normal.x, 2.5f, normal.z));

  Tap("InteriorBackBTN");
  stepper.StepFor(0.6);
  EXPECT_EQ(dash.position(), normal);
  EXPECT_TRUE(gameplaytest::Find("ShopPanel"));
  EXPECT_EQ(TheShop().dashDownTarget, normal);

  // Lowered before any lift in this scene: down to the world origin.
  Reload();
  stepper.StepFor(1.5);
  DashBoard::Instance->transform().SetPosition({1.0f, 1.0f, 1.0f});
  TheShop().DashBoardDown();
  stepper.StepFor(0.6);
  EXPECT_EQ(DashBoard::Instance->transform().position(), engine::Vector3(0.0f, 0.0f, 0.0f));
}

// The category tabs show one page at a time; the back button closes the shop and asks for the
// store's interstitial.
TEST_F(ShopGamePlayTest, TheTabsShowOnePageAndBackClosesTheShop) {
  Start();
  Tap("ShopBTN");
  for (int32_t tab : {2, 1, 3, 0}) {
    Tap("CategoryBTN" + std::to_string(tab));
    for (int32_t page = 0; page < 4; ++page) {
      EXPECT_EQ(Active(TheShop().allCategoryPanels[page]), page == tab) << tab << page;
      EXPECT_EQ(Active(TheShop().CategorySelectedIMG[page]), page == tab) << tab << page;
    }
  }
  const auto calls = [] {
    const auto events = gameplaytest::LoggedEvents();
    return std::count(events.begin(), events.end(), "interstitial_call");
  };
  const auto before = calls();
  Tap("ShopBackBTN");
  EXPECT_FALSE(gameplaytest::Find("ShopPanel"));
  EXPECT_EQ(calls(), before + 1);
}

// On the quad bike the shop opens on the left items with the wheel and shifter tabs covered;
// only the dashboard items are restored, and a random unlock selects no wheel.
TEST_F(ShopGamePlayTest, TheQuadBikeKeepsOnlyItsDashboardItems) {
  content::RegisterAll();
  engine::SceneManager::Register("GamePlay", [](engine::Scene scene) {
    content::BuildGamePlay(scene);
    auto* game = gameplaytest::Find("Refrence")->GetComponent<GameManager>();
    for (engine::Template& car : game->carPrefabs)
      car = engine::Template("QuadBike", [base = car]() -> engine::GameObject& {
        engine::GameObject& vehicle = base.Build();
        vehicle.GetComponent<SetReferenceCarGameObject>()->is_QuardBikeActivity = true;
        return vehicle;
      });
  });
  gameplaytest::BuildOfflineServices();
  engine::PlayerPrefs::SetInt("Selected_steering", 3);
  engine::PlayerPrefs::SetInt("Selected_leftItem", 1);
  engine::PlayerPrefs::SetInt("leftItem1", 1);
  ASSERT_TRUE(gameplaytest::LoadGamePlay(stepper));
  stepper.Step(2);
  ASSERT_TRUE(SetReferenceCarGameObject::Instance->is_QuardBikeActivity);
  Shop& shop = TheShop();
  EXPECT_TRUE(Active(shop.allCategoryPanels[2]));
  EXPECT_TRUE(Active(shop.CategorySelectedIMG[2]));
  EXPECT_FALSE(Active(shop.allCategoryPanels[0]));
  EXPECT_FALSE(Active(shop.CategorySelectedIMG[0]));
  for (const auto& overlay : shop.lockPanelsImgs) EXPECT_TRUE(Active(overlay));
  EXPECT_EQ(Shown(0), std::vector<int>{0}) << "the stored wheel is not restored";
  EXPECT_EQ(DashBoard::Instance->currentSteering_3d, 0);
  EXPECT_EQ(Shown(2), std::vector<int>{1});

  shop.UnlockRandomSteering();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(shop.getRandomItem.itemName +
                                        std::to_string(shop.getRandomItem.ID)),
            1);
  EXPECT_EQ(Shown(0), std::vector<int>{0});
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Selected_steering"), 3);
}

}  // namespace
