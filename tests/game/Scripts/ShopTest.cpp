/*
 * Checks how the shop draws a random offer, grants it and selects an item. A draw is kept in
 * getRandomItem, and GrantedDash later works on that, so the order is load the scene, show an
 * offer, grant it, then step for the reload. Ownership and selection live in PlayerPrefs under the
 * item name, as in "steering1" and "Selected_steering".
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/Debug.h"
#include "tests/game/Scripts/MenuTestScene.h"

namespace menu_test {
namespace {

TEST_F(MenuTest, OfferPicksAnItemNotOwnedYetElseAnyItem) {
  LoadGamePlay();
  // Entry 0 is free; 1 and 2 are owned: only 3 is left to offer.
  engine::PlayerPrefs::SetInt("steering1", 1);
  // These keys are written after the scene was loaded, so the draw has to look up ownership at the
  // moment it is made.
  engine::PlayerPrefs::SetInt("steering2", 1);
  for (int pick = 0; pick < 8; ++pick) {
    engine::Debug::ClearLines();
    shop->ShowRandomSteering_OnPanel();
    EXPECT_EQ(shop->getRandomItem.ID, 3);
    EXPECT_TRUE(engine::Debug::Contains("getRandomItem.ID = 3"));
  }
  auto* picture = shop->steeringSprite_OnPanel->GetComponent<engine::Image>();
  EXPECT_EQ(picture->sprite(), "steering_sprite_3");

  engine::PlayerPrefs::SetInt("steering3", 1);
  std::set<int> offered;
  // With four even chances, 40 draws miss a given wheel with probability 0.75^40, about 1 in
  // 100000, so the full set is expected every time.
  for (int pick = 0; pick < 40; ++pick) {
    shop->ShowRandomSteering_OnPanel();
    offered.insert(shop->getRandomItem.ID);
  }
  EXPECT_EQ(offered, (std::set<int>{0, 1, 2, 3})) << "all owned: any wheel may come";

  engine::Debug::ClearLines();
  shop->ShowRandomDashBoardItem_OnPanel();
  EXPECT_EQ(shop->getRandomItem.itemName, "leftItem");
  EXPECT_FALSE(engine::Debug::Contains("getRandomItem.ID"));
  EXPECT_EQ(shop->dashItemSprite_OnPanel->GetComponent<engine::Image>()->sprite(),
            "leftItem_sprite_" + std::to_string(shop->getRandomItem.ID));

  const UnLockItems before = shop->getRandomItem;
  // An empty catalogue leaves the previous offer in place and only logs.
  shop->ShowRandomSteering({});
  EXPECT_EQ(shop->getRandomItem.itemName, before.itemName);
  EXPECT_EQ(shop->getRandomItem.ID, before.ID);
  EXPECT_TRUE(engine::Debug::Contains("catalogue is empty"));
}

TEST_F(MenuTest, GrantOwnsAndSelectsTheOfferAndReloads) {
  LoadGamePlay();
  engine::PlayerPrefs::SetInt("ClassicLevel", 9);
  NewEvents();
  shop->GrantedDash();  // before any offer: nothing to grant
  EXPECT_TRUE(NewEvents().empty());
  EXPECT_EQ(builds, 1);

  shop->ShowRandomDashBoardItem_OnPanel();
  const int id = shop->getRandomItem.ID;
  shop->GrantedDash();
  // The event carries the stored level less one: 9 is stored, so level_8 is logged.
  EXPECT_EQ(NewEvents(), std::vector<std::string>{"level_8_rvd_received"});
  EXPECT_EQ(engine::PlayerPrefs::GetInt("leftItem" + std::to_string(id)), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Selected_leftItem"), id);
  const auto& item = shop->leftItems[id];
  EXPECT_FALSE(Active(item.lockIMG));
  EXPECT_TRUE(Active(item.selectedIMG));
  EXPECT_TRUE(Active(item.tickIMG));
  EXPECT_TRUE(Active(dashBoard->leftBoardItems[id]));
  // The scene reload shows up with the next frame, so the item's pictures and the dashboard are
  // checked before this step.
  stepper.Step();
  EXPECT_EQ(builds, 2);
}

TEST_F(MenuTest, SelectItemShowsOnlyADashboardObjectThatExists) {
  LoadGamePlay();
  // This is a copy, so changing its ID below leaves the shop's own entry alone.
  UnLockItems item = shop->steeringItems[2];
  item.SelectItem(0);
  EXPECT_TRUE(Active(dashBoard->steerings[2]));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Selected_steering"), 2);

  item.ID = 12;  // past the dashboard's wheels
  item.SelectItem(0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Selected_steering"), 12);
  item.SelectItem(7);  // no such kind: no 3-D object
  engine::DestroyImmediate(&dashBoard->gameObject());
  // With the dashboard destroyed, the choice is still stored and the tick still shown; only the
  // 3-D object is left out.
  shop->leftItems[1].SelectItem(2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Selected_leftItem"), 1);
  EXPECT_TRUE(Active(shop->leftItems[1].tickIMG));
}

}  // namespace
}  // namespace menu_test
