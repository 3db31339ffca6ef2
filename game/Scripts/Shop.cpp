/*
 * Runs the reward box: it offers a random item, lets the player claim it by a rewarded ad or for
 * free, then unlocks and selects it. PickOffer copies the chosen entry into getRandomItem, and the
 * later grant works from that copy, so an offer has to come before a claim. Ownership and
 * selection go to the preference store, which lets them outlast the scene reload that ends a
 * grant. Analytics events accompany the steps and are dropped when their managers are absent.
 */
#include "game/Scripts/Shop.h"

#include <string>

#include "engine/math/Random.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"

namespace {

// The dashboard's objects of one item kind, by the kind number of SelectItem.
const std::vector<engine::Ref<engine::GameObject>>* DashBoardItems(const DashBoard& dashBoard,
                                                                   int32_t kind) {
  // The returned pointer refers to the dashboard's own list, so it is valid only as long as the
  // dashboard is. An unknown kind gives null.
  switch (kind) {
    case 0:
      return &dashBoard.steerings;
    case 1:
      return &dashBoard.shifters;
    case 2:
      return &dashBoard.leftBoardItems;
    case 3:
      return &dashBoard.rightBoardItems;
    default:
      return nullptr;
  }
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// The key is the name followed directly by the number: "steering" with ID 3 reads "steering3".
// Free items count as owned even with nothing stored.
bool UnLockItems::isUnlocked() const {
  return engine::PlayerPrefs::GetInt(itemName + std::to_string(ID)) == 1 || isFree;
}

// Stores ownership only; selecting the item is a separate step.
void UnLockItems::UnlockWithoutCash() {
  engine::PlayerPrefs::SetInt(itemName + std::to_string(ID), 1);
  SetActive(lockIMG, false);
}

// Adds the purchase sound to the plain unlock. No coins are deducted here.
void UnLockItems::UnlockWithCash() {
  UnlockWithoutCash();
  auto& audio = Mirthwood::Essentials::Audio::AudioManager::Manager;
  if (audio) audio->PlayOneShot(Mirthwood::Essentials::Audio::AUDIO::ITEM_BUY);
}

// The choice is saved and the marks are shown before the dashboard is looked up, so a missing
// dashboard or 3-D object does not lose the selection. For "steering" with ID 3,
// "Selected_steering" becomes 3.
void UnLockItems::SelectItem(int32_t itemNo) {
  engine::PlayerPrefs::SetInt("Selected_" + itemName, ID);
  SetActive(selectedIMG, true);
  SetActive(tickIMG, true);
  SetActive(lockIMG, false);
  if (!DashBoard::Instance) {
    engine::Debug::LogWarning("UnLockItems: no DashBoard, the 3-D item is not shown");
    return;
  }
  const auto* items = DashBoardItems(*DashBoard::Instance, itemNo);
  if (!items) return;
  // ID is used as an index below, so it must lie within the list: with four objects, 0 to 3 pass
  // and 4 ends with a warning.
  if (ID < 0 || ID >= static_cast<int32_t>(items->size())) {
    engine::Debug::LogWarning("UnLockItems: the dashboard has no " + itemName + " " +
                              std::to_string(ID));
    return;
  }
  SetActive((*items)[ID], true);
}

void Shop::Awake() {
  if (!Instance) Instance = this;
}

// Until this has run, or when the scene has no locator, LogModeEvent drops its events.
void Shop::Start() {
  if (Refrence::Instance) GameManager = Refrence::Instance->GameManager;
}

// Prefers items the player does not own yet. Returns false only for an empty catalogue, and then
// leaves the previous offer in place.
bool Shop::PickOffer(const std::vector<UnLockItems>& unLockItems) {
  std::vector<const UnLockItems*> candidates;
  for (const auto& item : unLockItems)
    if (!item.isUnlocked() && !item.isFree) candidates.push_back(&item);
  // Everything owned: the offer comes from the whole catalogue.
  if (candidates.empty())
    for (const auto& item : unLockItems) candidates.push_back(&item);
  if (candidates.empty()) {
    engine::Debug::LogWarning("Shop: the catalogue is empty, nothing to offer");
    return false;
  }
  const int32_t count = static_cast<int32_t>(candidates.size());
  // The candidates point into the caller's list, so the pick is copied and no longer depends on
  // that list.
  getRandomItem = *candidates[engine::Random::Range(0, count)];
  return true;
}

// Only the sprite changes; showing the panel is left to others. Without an image the offer itself
// still stands.
void Shop::SetOfferPicture(const engine::Ref<engine::GameObject>& panelPicture) {
  engine::Image* image = panelPicture ? panelPicture->GetComponent<engine::Image>() : nullptr;
  if (!image) {
    engine::Debug::LogWarning("Shop: the offer panel has no picture");
    return;
  }
  image->SetSprite(getRandomItem.itemSprite);
}

void Shop::ShowRandomSteering(const std::vector<UnLockItems>& unLockItems) {
  if (!PickOffer(unLockItems)) return;
  engine::Debug::Log("getRandomItem.ID = " + std::to_string(getRandomItem.ID));
  SetOfferPicture(steeringSprite_OnPanel);
}

void Shop::ShowRandomDashItem(const std::vector<UnLockItems>& unLockItems) {
  if (!PickOffer(unLockItems)) return;
  SetOfferPicture(dashItemSprite_OnPanel);
}

void Shop::ShowRandomSteering_OnPanel() {
  ShowRandomSteering(steeringItems);
}

void Shop::ShowRandomDashBoardItem_OnPanel() {
  ShowRandomDashItem(leftItems);
}

// The matching grant is passed along as a member pointer, so both claims share one ad flow.
void Shop::GetSteering() {
  ClaimWithRewardedAd(&Shop::GrantedSteering);
}

void Shop::GetDashBoardItems() {
  ClaimWithRewardedAd(&Shop::GrantedDash);
}

// Nothing is unlocked here: the grant runs only from the last callback handed to the ad call.
// Without an ads manager the click is still logged, but the claim ends.
void Shop::ClaimWithRewardedAd(void (Shop::*grant)()) {
  LogModeEvent("c_level_{0}_rvd_click", "level_{0}_rvd_click");
  auto& ads = Mirthwood::Monetization::AdsManager::Instance;
  if (!ads) {
    engine::Debug::LogWarning("Shop: no AdsManager, the reward cannot be claimed");
    return;
  }
  // The callbacks may run after this shop is destroyed with its scene, so they hold a handle and
  // test it rather than using a bare this.
  engine::Ref<Shop> self(this);
  ads->ShowRewarded(
      -1, true,
      [self] {
        if (self) self->LogModeEvent("c_level_{0}_rvd_showed", "level_{0}_rvd_showed");
      },
      {},
      [self] {
        if (self) self->LogModeEvent("c_level_{0}_rvd_failed", "level_{0}_rvd_failed");
      },
      [self, grant] {
        if (self) (self.get()->*grant)();
      });
}

// Same steering grant as the ad route, without the ad and its click and showed events.
void Shop::FreeReward() {
  GrantedSteering();
}

void Shop::GrantedSteering() {
  Grant(steeringItems, 0);
}

void Shop::GrantedDash() {
  Grant(leftItems, 2);
}

// The kind must match the catalogue, as SelectItem uses it to find the dashboard list: 0 goes with
// steeringItems, 2 with leftItems.
void Shop::Grant(std::vector<UnLockItems>& catalogue, int32_t kind) {
  if (getRandomItem.itemName.empty()) {
    engine::Debug::LogWarning("Shop: no reward offer has been made, nothing to grant");
    return;
  }
  LogModeEvent("c_level_{0}_rvd_received", "level_{0}_rvd_received");
  // Although this is a copy, its name and ID form the same key as the catalogue entry's, so the
  // original reads as owned too.
  getRandomItem.UnlockWithoutCash();
  const int32_t id = getRandomItem.ID;
  if (id >= 0 && id < static_cast<int32_t>(catalogue.size()))
    catalogue[id].SelectItem(kind);
  else
    engine::Debug::LogWarning("Shop: the catalogue has no entry " + std::to_string(id));
  // SelectItem switches no earlier item off; reloading the scene rebuilds the display from
  // scratch. It comes last because it replaces the scene this shop belongs to, and it runs even
  // when the catalogue had no such entry.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

// With a stored challenge level of 6, "c_level_{0}_rvd_click" is logged as "c_level_5_rvd_click".
// Missing managers lose only the event; the claim or grant goes on.
void Shop::LogModeEvent(const char* challengeFormat, const char* mainFormat) const {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (!GameManager || !firebase) {
    engine::Debug::LogWarning("Shop: no GameManager or FirebaseManager, event not logged");
    return;
  }
  // The reward-box events number the level just won: the mode's stored level minus 1.
  if (SaveStaticData::isTimeTrials)
    firebase->LogEvent(engine::Format(challengeFormat, GameManager->ChallengeLevel() - 1));
  else
    firebase->LogEvent(engine::Format(mainFormat, GameManager->ClassicLevel() - 1));
}
