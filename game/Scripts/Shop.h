#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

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

// The cockpit-item shop. So far only the reward box's side: the offer pick, the claims and the
// grants; the buttons, coin unlocks and interior view come later.
class Shop : public engine::Behaviour {
 public:
  static inline engine::Ref<Shop> Instance;

  std::vector<UnLockItems> steeringItems;
  std::vector<UnLockItems> leftItems;
  engine::Ref<::GameManager> GameManager;
  // The entry offered last; empty itemName until the first pick.
  UnLockItems getRandomItem;
  // The offer pictures, each an object with an image.
  engine::Ref<engine::GameObject> steeringSprite_OnPanel;
  engine::Ref<engine::GameObject> dashItemSprite_OnPanel;

  void Awake() override;
  void Start() override;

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

 private:
  bool PickOffer(const std::vector<UnLockItems>& unLockItems);
  void SetOfferPicture(const engine::Ref<engine::GameObject>& panelPicture);
  void ClaimWithRewardedAd(void (Shop::*grant)());
  void Grant(std::vector<UnLockItems>& catalogue, int32_t kind);
  void LogModeEvent(const char* challengeFormat, const char* mainFormat) const;
};
