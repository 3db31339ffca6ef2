/*
 * Sells, selects and restores the cockpit items: wheels, shifters, left ornaments and right
 * ornaments, numbered 0 to 3 as `kind`. The public methods of each kind are thin wrappers over
 * shared ones such as Select, CoinUnlock and Grant, which find an item through Catalogue and
 * Entry. Ownership and the current choice live in the preferences, so they outlast a scene reload,
 * while DashBoard supplies the 3-D models. A separate path picks a reward offer into
 * getRandomItem, shows its picture and grants it after an ad. The rest switches category pages and
 * moves the dashboard.
 */
#include "game/Scripts/Shop.h"

#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/SetReferenceCarGameObject.h"

namespace {

// Scene references may be left unassigned; an empty one is passed over.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// What each kind is called in its stored keys and in its analytics events.
constexpr const char* kItemNames[] = {"steering", "shifter", "leftItem", "rightItem"};
// Both tables are indexed by kind and must keep the order used in Catalogue. The names differ on
// purpose of use: kind 1 is "shifter" in the preferences and "gear" in events. Changing a stored
// name would lose the players' saved choices.
constexpr const char* kEventPrefixes[] = {"steering", "gear", "ldash", "rdash"};

// The dashboard's height in the interior view, and how long the lift takes.
constexpr float kRaisedHeight = 2.5f;
constexpr float kDashboardMoveSeconds = 0.5f;

bool IsQuadBike() {
  return SetReferenceCarGameObject::Instance &&
         SetReferenceCarGameObject::Instance->is_QuardBikeActivity;
}

// The page or marker at `index`, shown or hidden; an index past the list only warns.
void SetActiveAt(const std::vector<engine::Ref<engine::GameObject>>& list, int32_t index,
                 bool active, const char* listName) {
  if (index < 0 || index >= static_cast<int32_t>(list.size())) {
    engine::Debug::LogWarning(std::string("Shop: ") + listName + " has no entry " +
                              std::to_string(index));
    return;
  }
  SetActive(list[index], active);
}

}  // namespace

// The key joins name and number, so "steering" with ID 3 is stored as "steering3". A free item
// counts as unlocked with nothing stored.
bool UnLockItems::isUnlocked() const {
  return engine::PlayerPrefs::GetInt(itemName + std::to_string(ID)) == 1 || isFree;
}

void UnLockItems::UnlockWithoutCash() {
  engine::PlayerPrefs::SetInt(itemName + std::to_string(ID), 1);
  SetActive(lockIMG, false);
}

// Takes no coins itself; CoinUnlock checks the balance and starts the debit.
void UnLockItems::UnlockWithCash() {
  UnlockWithoutCash();
  auto& audio = Mirthwood::Essentials::Audio::AudioManager::Manager;
  if (audio) audio->PlayOneShot(Mirthwood::Essentials::Audio::AUDIO::ITEM_BUY);
}

void UnLockItems::SelectItem(int32_t itemNo) {
  // The choice is stored before the dashboard is looked at, so it is kept even when no 3-D model
  // can be shown now.
  engine::PlayerPrefs::SetInt("Selected_" + itemName, ID);
  SetActive(selectedIMG, true);
  SetActive(tickIMG, true);
  SetActive(lockIMG, false);
  if (!DashBoard::Instance) {
    engine::Debug::LogWarning("UnLockItems: no DashBoard, the 3-D item is not shown");
    return;
  }
  const auto* items = DashBoard::Instance->ItemsOfKind(itemNo);
  if (!items) return;
  if (ID < 0 || ID >= static_cast<int32_t>(items->size())) {
    engine::Debug::LogWarning("UnLockItems: the dashboard has no " + itemName + " " +
                              std::to_string(ID));
    return;
  }
  // Only switches this model on. Hiding the others of its kind is left to the caller, as Select
  // does in its loop.
  SetActive((*items)[ID], true);
}

void Shop::Awake() {
  if (!Instance) Instance = this;
}

void Shop::Start() {
  StartCoroutine(RestoreWhenLevelReady());
}

engine::Routine Shop::RestoreWhenLevelReady() {
  if (Refrence::Instance) GameManager = Refrence::Instance->GameManager;
  if (!GameManager) {
    engine::Debug::LogWarning("Shop: no GameManager, the cockpit items are not restored", this);
    co_return;
  }
  // The wait holds its own handle, captured by value. It also ends when the manager is destroyed,
  // which is why the handle is tested again after the wait.
  const engine::Ref<::GameManager> game = GameManager;
  // Awaited by name: our compiler destroys a temporary awaitable twice.
  const engine::WaitUntil levelReady([game] { return !game || game->sceneLoaded; });
  co_await levelReady;
  if (!game) co_return;
  // The quad bike has a handlebar and no shifter: only the dashboard items are its own.
  if (IsQuadBike()) {
    ShowQuadBikePages();
  } else {
    SelectedSteering();
    SelectedShifter();
  }
  SelectedLeftItem();
  SelectedRightItem();
}

// Opens page 2 with its marker in place of page 0 and covers the closed categories with their lock
// overlays.
void Shop::ShowQuadBikePages() {
  SetActiveAt(allCategoryPanels, 2, true, "allCategoryPanels");
  SetActiveAt(CategorySelectedIMG, 2, true, "CategorySelectedIMG");
  SetActiveAt(allCategoryPanels, 0, false, "allCategoryPanels");
  SetActiveAt(CategorySelectedIMG, 0, false, "CategorySelectedIMG");
  for (const auto& overlay : lockPanelsImgs) SetActive(overlay, true);
}

// Any kind other than 0, 1 or 2 falls to the right-hand ornaments, so callers must keep to 0 to 3.
std::vector<UnLockItems>& Shop::Catalogue(int32_t kind) {
  switch (kind) {
    case 0:
      return steeringItems;
    case 1:
      return shiftersItems;
    case 2:
      return leftItems;
    default:
      return rightItems;
  }
}

const std::vector<UnLockItems>& Shop::Catalogue(int32_t kind) const {
  return const_cast<Shop*>(this)->Catalogue(kind);
}

// ID is the position in the catalogue. The pointer leads into the vector itself, so it is valid
// only until that vector is resized. `kind` is not checked here, though it indexes kItemNames.
UnLockItems* Shop::Entry(int32_t kind, int32_t ID) {
  auto& catalogue = Catalogue(kind);
  if (ID < 0 || ID >= static_cast<int32_t>(catalogue.size())) {
    engine::Debug::LogWarning(std::string("Shop: no ") + kItemNames[kind] + " " +
                                  std::to_string(ID) + " in the catalogue",
                              this);
    return nullptr;
  }
  return &catalogue[ID];
}

void Shop::Restore(int32_t kind) {
  const int32_t stored = engine::PlayerPrefs::GetInt(std::string("Selected_") + kItemNames[kind]);
  // A damaged stored choice leaves the cockpit as the scene built it.
  if (!Entry(kind, stored)) return;
  if (DashBoard::Instance && kind == 0) DashBoard::Instance->currentSteering_3d = stored;
  if (DashBoard::Instance && kind == 1) DashBoard::Instance->currentShifter_3d = stored;
  Select(kind, stored);
}

void Shop::Select(int32_t kind, int32_t ID) {
  UnLockItems* chosen = Entry(kind, ID);
  if (!chosen) return;
  // May be null, without a dashboard or a list for this kind; the shop's own marks are then still
  // updated.
  const auto* shown = DashBoard::Instance ? DashBoard::Instance->ItemsOfKind(kind) : nullptr;
  auto& catalogue = Catalogue(kind);
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    UnLockItems& item = catalogue[i];
    if (item.isUnlocked()) SetActive(item.lockIMG, false);
    SetActive(item.selectedIMG, false);
    SetActive(item.tickIMG, false);
    // The dashboard's list may be shorter than the catalogue, so its size is checked separately.
    if (shown && i < shown->size()) SetActive((*shown)[i], false);
  }
  // Wheels and shifters can be tried on before they are bought; the ornaments cannot.
  if (kind >= 2 && !chosen->isUnlocked()) return;
  if (DashBoard::Instance && kind == 0) DashBoard::Instance->currentSteering_3d = ID;
  if (DashBoard::Instance && kind == 1) DashBoard::Instance->currentShifter_3d = ID;
  chosen->SelectItem(kind);
}

void Shop::CoinUnlock(int32_t kind, int32_t ID) {
  // Logged before any check, so the event counts clicks, including those that buy nothing.
  LogItemEvent(kind, ID, "cash_click");
  UnLockItems* item = Entry(kind, ID);
  if (!item) return;
  if (!GameManager) {
    engine::Debug::LogWarning("Shop: no GameManager, nothing can be bought", this);
    return;
  }
  // The stored balance, never what a running count-up shows: it is final at once.
  if (GameManager->TotalCash() < item->cash) return;
  item->UnlockWithCash();
  // The count-up stores the balance less the price at once: the only debit.
  StartCoroutine(GameManager->AnimateCashAddition(-item->cash));
}

void Shop::RewardedUnlock(int32_t kind, int32_t ID) {
  LogItemEvent(kind, ID, "rvd_click");
  // Kept for the after_ methods, which take no argument. The callbacks below carry their own kind
  // and ID, so a later click does not change what they grant.
  iddd = ID;
  auto& ads = Mirthwood::Monetization::AdsManager::Instance;
  if (!ads) {
    engine::Debug::LogWarning("Shop: no AdsManager, the item cannot be unlocked by an ad", this);
    return;
  }
  // The ad can outlast the scene, so each callback tests this handle before touching the shop.
  const engine::Ref<Shop> self(this);
  ads->ShowRewarded(
      -1, true,
      [self, kind, ID] {
        if (self) self->LogItemEvent(kind, ID, "rvd_showed");
      },
      {},
      [self, kind, ID] {
        if (self) self->LogItemEvent(kind, ID, "rvd_failed");
      },
      [self, kind, ID] {
        if (self) self->Grant(kind, ID);
      });
}

// Unlocks without selecting: the item is owned from now on, but the cockpit keeps its current one.
void Shop::Grant(int32_t kind, int32_t ID) {
  LogItemEvent(kind, ID, "rvd_received");
  if (UnLockItems* item = Entry(kind, ID)) item->UnlockWithoutCash();
}

void Shop::RandomUnlock(int32_t kind) {
  UnlockRandomItem(Catalogue(kind));
  // On the quad bike the item is unlocked but not put into the cockpit.
  if (IsQuadBike()) return;
  // An empty catalogue leaves getRandomItem as it was, perhaps from another kind. Comparing the
  // names keeps that ID from being selected in the wrong catalogue.
  if (getRandomItem.itemName != kItemNames[kind]) return;
  Select(kind, getRandomItem.ID);
}

// Draws from the items still locked. When all are owned it draws from the whole catalogue and
// unlocks nothing, so RandomUnlock still has an item to select.
void Shop::UnlockRandomItem(std::vector<UnLockItems>& unLockItems) {
  if (unLockItems.empty()) {
    engine::Debug::LogWarning("Shop: the catalogue is empty, nothing to unlock", this);
    return;
  }
  std::vector<UnLockItems*> candidates;
  for (auto& item : unLockItems)
    if (!item.isUnlocked()) candidates.push_back(&item);
  if (candidates.empty()) {
    const int32_t count = static_cast<int32_t>(unLockItems.size());
    getRandomItem = unLockItems[engine::Random::Range(0, count)];
    return;
  }
  const int32_t count = static_cast<int32_t>(candidates.size());
  UnLockItems& picked = *candidates[engine::Random::Range(0, count)];
  picked.UnlockWithoutCash();
  // The copy stays in step with its catalogue entry, because the unlocked state is read from the
  // preferences by name and ID, not from a field.
  getRandomItem = picked;
}

void Shop::LogItemEvent(int32_t kind, int32_t ID, const char* action) const {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (!firebase) {
    engine::Debug::LogWarning("Shop: no FirebaseManager, event not logged", this);
    return;
  }
  // Kind 1 with ID 3 and "cash_click" gives "gear_3_cash_click".
  firebase->LogEvent(std::string(kEventPrefixes[kind]) + "_" + std::to_string(ID) + "_" + action);
}

// The wrappers from here to UnlockRandomRightItem each fix one kind: 0 steering, 1 shifter, 2
// left, 3 right.
void Shop::SelectedSteering() {
  Restore(0);
}
void Shop::SelectSteering(int32_t ID) {
  Select(0, ID);
}
void Shop::UnLockSteering(int32_t ID) {
  CoinUnlock(0, ID);
}
void Shop::UnLockSteering_With_RewadedAd(int32_t ID) {
  RewardedUnlock(0, ID);
}
void Shop::SteeringGranted(int32_t ID) {
  Grant(0, ID);
}
// Grants the ID of the last rewarded click. iddd holds no kind, so the after_ method called must
// belong to the kind that was clicked.
void Shop::after_video() {
  SteeringGranted(iddd);
}
void Shop::UnlockRandomSteering() {
  RandomUnlock(0);
}

void Shop::SelectedShifter() {
  Restore(1);
}
void Shop::SelectShifter(int32_t ID) {
  Select(1, ID);
}
void Shop::UnLockShifter(int32_t ID) {
  CoinUnlock(1, ID);
}
void Shop::UnLockShifter_With_RewadedAd(int32_t ID) {
  RewardedUnlock(1, ID);
}
void Shop::ShifterGranted(int32_t ID) {
  Grant(1, ID);
}
void Shop::after_gear() {
  ShifterGranted(iddd);
}
void Shop::UnlockRandomShifter() {
  RandomUnlock(1);
}

void Shop::SelectedLeftItem() {
  Restore(2);
}
void Shop::SelectLeftItem(int32_t ID) {
  Select(2, ID);
}
void Shop::UnLockLefftItem(int32_t ID) {
  CoinUnlock(2, ID);
}
void Shop::UnLockLefftItem_With_RewadedAd(int32_t ID) {
  RewardedUnlock(2, ID);
}
void Shop::LeftDashItem_Granted(int32_t ID) {
  Grant(2, ID);
}
void Shop::after_dashboard() {
  LeftDashItem_Granted(iddd);
}
void Shop::UnlockRandomLeftItem() {
  RandomUnlock(2);
}

void Shop::SelectedRightItem() {
  Restore(3);
}
void Shop::SelectRightItem(int32_t ID) {
  Select(3, ID);
}
void Shop::UnLockRightItem(int32_t ID) {
  CoinUnlock(3, ID);
}
void Shop::UnLockRightItem_With_RewadedAd(int32_t ID) {
  RewardedUnlock(3, ID);
}
void Shop::RightDashItem_Granted(int32_t ID) {
  Grant(3, ID);
}
void Shop::after_rughtdash() {
  RightDashItem_Granted(iddd);
}
void Shop::UnlockRandomRightItem() {
  RandomUnlock(3);
}

void Shop::ShowCategoryItems(int32_t index) {
  // A tab past the pages would leave the shop with none shown.
  if (index < 0 || index >= static_cast<int32_t>(allCategoryPanels.size())) {
    engine::Debug::LogWarning("Shop: no category page " + std::to_string(index), this);
    return;
  }
  // Everything is hidden first, so the page opened last does not stay visible beside the new one.
  for (const auto& marker : CategorySelectedIMG) SetActive(marker, false);
  for (const auto& page : allCategoryPanels) SetActive(page, false);
  SetActiveAt(allCategoryPanels, index, true, "allCategoryPanels");
  SetActiveAt(CategorySelectedIMG, index, true, "CategorySelectedIMG");
}

void Shop::DashBoardUp() {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (firebase && GameManager)
    firebase->LogEvent(engine::Format("level_{0}_interior_click", GameManager->ClassicLevel()));
  else
    engine::Debug::LogWarning("Shop: no GameManager or FirebaseManager, event not logged", this);
  StartCoroutine(MoveDashboard(true));
}

void Shop::DashBoardDown() {
  StartCoroutine(MoveDashboard(false));
  if (Refrence::Instance && Refrence::Instance->CameraHandle)
    Refrence::Instance->CameraHandle->CameraMoveNormal();
  else
    engine::Debug::LogWarning("Shop: no CameraHandle, the camera stays where it is", this);
}

// Moving up records the starting position in dashDownTarget, and moving down returns to it, so a
// lift must come before a lowering. From (1, 0.8, 3) the dashboard rises to (1, 2.5, 3) and later
// comes back to (1, 0.8, 3).
engine::Routine Shop::MoveDashboard(bool up) {
  const engine::Ref<DashBoard> dashBoard = DashBoard::Instance;
  if (!dashBoard) {
    engine::Debug::LogWarning("Shop: no DashBoard to move", this);
    co_return;
  }
  const engine::Vector3 start = dashBoard->transform().position();
  engine::Vector3 target = dashDownTarget;
  if (up) {
    target = {start.x, kRaisedHeight, start.z};
    dashDownTarget = start;
  }
  float elapsed = 0.0f;
  while (elapsed < kDashboardMoveSeconds) {
    const float t = engine::Mathf::Clamp01(elapsed / kDashboardMoveSeconds);
    dashBoard->transform().SetPosition(engine::Vector3::LerpUnclamped(start, target, t));
    co_await engine::NextFrame{};
    // The dashboard may have been destroyed during the frame that was waited for.
    if (!dashBoard) co_return;
    elapsed += engine::Time::deltaTime();
  }
  // The loop ends once 0.5 s have passed, without having drawn t = 1, so this step puts the
  // dashboard exactly on the target.
  dashBoard->transform().SetPosition(target);
}

// Only chooses the offer; nothing is unlocked until GrantOffer. False means an empty catalogue,
// and the previous offer is then left in place.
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
  getRandomItem = *candidates[engine::Random::Range(0, count)];
  return true;
}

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

void Shop::GetSteering() {
  ClaimWithRewardedAd(&Shop::GrantedSteering);
}

void Shop::GetDashBoardItems() {
  ClaimWithRewardedAd(&Shop::GrantedDash);
}

// `grant` is the method to run when the reward arrives, so both offer panels share one ad flow. It
// is called from the last callback alone; a failed ad only logs an event.
void Shop::ClaimWithRewardedAd(void (Shop::*grant)()) {
  LogModeEvent("c_level_{0}_rvd_click", "level_{0}_rvd_click");
  auto& ads = Mirthwood::Monetization::AdsManager::Instance;
  if (!ads) {
    engine::Debug::LogWarning("Shop: no AdsManager, the reward cannot be claimed");
    return;
  }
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

// Gives the steering offer through the same path as the ad, without showing one.
void Shop::FreeReward() {
  GrantedSteering();
}

void Shop::GrantedSteering() {
  GrantOffer(steeringItems, 0);
}

void Shop::GrantedDash() {
  GrantOffer(leftItems, 2);
}

void Shop::GrantOffer(std::vector<UnLockItems>& catalogue, int32_t kind) {
  // An empty name marks that no offer has been picked yet.
  if (getRandomItem.itemName.empty()) {
    engine::Debug::LogWarning("Shop: no reward offer has been made, nothing to grant");
    return;
  }
  LogModeEvent("c_level_{0}_rvd_received", "level_{0}_rvd_received");
  // Unlocking the copy is enough for ownership, since it writes the same stored key as the
  // catalogue entry. The entry itself is used below for the selection.
  getRandomItem.UnlockWithoutCash();
  const int32_t id = getRandomItem.ID;
  if (id >= 0 && id < static_cast<int32_t>(catalogue.size()))
    catalogue[id].SelectItem(kind);
  else
    engine::Debug::LogWarning("Shop: the catalogue has no entry " + std::to_string(id));
  // Comes last, after the unlock and the choice are stored, because the reloaded scene's shop
  // restores the cockpit from those keys.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

// Takes the challenge format first and the main one second. With a stored classic level of 8,
// "level_{0}_rvd_click" is logged as "level_7_rvd_click".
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
