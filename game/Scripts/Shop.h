#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"

class GameManager;

// One shop catalogue entry: a steering wheel, shifter or dashboard ornament. Its ownership and
// selection live in the preference store under itemName + ID and "Selected_" + itemName.
struct UnLockItems {
  int32_t cash = 0;
  // "steering", "shifter", "leftItem" or "rightItem".
  std::string itemName;
  // The index in its catalogue and in the dashboard's objects of its kind.
  int32_t ID = 0;
  engine::Ref<engine::GameObject> lockIMG;
  engine::Ref<engine::GameObject> selectedIMG;
  engine::Ref<engine::GameObject> tickIMG;
  bool isFree = false;
  // The picture's sprite id.
  std::string itemSprite;

  // Owned when its key reads 1, or when it is free.
  bool isUnlocked() const;
  void UnlockWithoutCash();
  void UnlockWithCash();
  // Stores the selection and shows the entry's marks and its 3-D object of kind `itemNo`
  // (0 steering, 1 shifter, 2 left, 3 right item). It switches nothing off.
  void SelectItem(int32_t itemNo);
};

// The cockpit-item shop: four catalogues (steering wheels, shifters, left and right dashboard
// items) bought with coins or a rewarded ad, the selection shown in the 3-D cockpit and restored
// at every level start, the category pages, the interior view, and the reward box's offers.
class Shop : public engine::Behaviour {
 public:
  static inline engine::Ref<Shop> Instance;

  std::vector<UnLockItems> steeringItems;
  std::vector<UnLockItems> shiftersItems;
  std::vector<UnLockItems> leftItems;
  std::vector<UnLockItems> rightItems;
  // The category pages and their tab markers, same order.
  std::vector<engine::Ref<engine::GameObject>> allCategoryPanels;
  std::vector<engine::Ref<engine::GameObject>> CategorySelectedIMG;
  // Shown over what the quad bike has no use for.
  std::vector<engine::Ref<engine::GameObject>> lockPanelsImgs;
  engine::Ref<::GameManager> GameManager;
  // The ID of the last rewarded unlock asked for, of whatever kind.
  int32_t iddd = 0;
  // Where the dashboard goes back to from the interior view.
  engine::Vector3 dashDownTarget;
  // The entry picked last by a random unlock or a reward-box offer; empty itemName until then.
  UnLockItems getRandomItem;
  // The offer pictures, each an object with an image.
  engine::Ref<engine::GameObject> steeringSprite_OnPanel;
  engine::Ref<engine::GameObject> dashItemSprite_OnPanel;

  void Awake() override;
  void Start() override;

  // Steering wheels (kind 0).
  void SelectedSteering();
  void SelectSteering(int32_t ID);
  void UnLockSteering(int32_t ID);
  void UnLockSteering_With_RewadedAd(int32_t ID);
  void SteeringGranted(int32_t ID);
  void after_video();
  void UnlockRandomSteering();
  // Gear shifters (kind 1).
  void SelectedShifter();
  void SelectShifter(int32_t ID);
  void UnLockShifter(int32_t ID);
  void UnLockShifter_With_RewadedAd(int32_t ID);
  void ShifterGranted(int32_t ID);
  void after_gear();
  void UnlockRandomShifter();
  // Left dashboard items (kind 2).
  void SelectedLeftItem();
  void SelectLeftItem(int32_t ID);
  void UnLockLefftItem(int32_t ID);
  void UnLockLefftItem_With_RewadedAd(int32_t ID);
  void LeftDashItem_Granted(int32_t ID);
  void after_dashboard();
  void UnlockRandomLeftItem();
  // Right dashboard items (kind 3).
  void SelectedRightItem();
  void SelectRightItem(int32_t ID);
  void UnLockRightItem(int32_t ID);
  void UnLockRightItem_With_RewadedAd(int32_t ID);
  void RightDashItem_Granted(int32_t ID);
  void after_rughtdash();
  void UnlockRandomRightItem();

  // Unlocks a random entry not owned yet; with all owned it only picks one.
  void UnlockRandomItem(std::vector<UnLockItems>& unLockItems);
  void ShowCategoryItems(int32_t index);

  // The interior view: the dashboard lifted for a closer look, and back.
  void DashBoardUp();
  void DashBoardDown();
  engine::Routine MoveDashboard(bool up);

  // The reward box's offers.
  void ShowRandomSteering(const std::vector<UnLockItems>& unLockItems);
  void ShowRandomDashItem(const std::vector<UnLockItems>& unLockItems);
  void ShowRandomSteering_OnPanel();
  void ShowRandomDashBoardItem_OnPanel();
  void GetSteering();
  void GetDashBoardItems();
  void FreeReward();
  void GrantedSteering();
  void GrantedDash();

  // The win's hook; nothing to do.
  void ShowWinPopup() {}

  // One kind's catalogue (0 wheels, 1 shifters, 2 left, 3 right items).
  const std::vector<UnLockItems>& Catalogue(int32_t kind) const;

 private:
  std::vector<UnLockItems>& Catalogue(int32_t kind);
  engine::Routine RestoreWhenLevelReady();
  void ShowQuadBikePages();

  // The per-kind operations, by kind number (0 steering, 1 shifter, 2 left, 3 right item).
  // The catalogue entry at ID, or null with a warning.
  UnLockItems* Entry(int32_t kind, int32_t ID);
  void Restore(int32_t kind);
  void Select(int32_t kind, int32_t ID);
  void CoinUnlock(int32_t kind, int32_t ID);
  void RewardedUnlock(int32_t kind, int32_t ID);
  void Grant(int32_t kind, int32_t ID);
  void RandomUnlock(int32_t kind);
  void LogItemEvent(int32_t kind, int32_t ID, const char* action) const;

  bool PickOffer(const std::vector<UnLockItems>& unLockItems);
  void SetOfferPicture(const engine::Ref<engine::GameObject>& panelPicture);
  void ClaimWithRewardedAd(void (Shop::*grant)());
  void GrantOffer(std::vector<UnLockItems>& catalogue, int32_t kind);
  void LogModeEvent(const char* challengeFormat, const char* mainFormat) const;
};
