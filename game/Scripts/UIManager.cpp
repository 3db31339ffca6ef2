/*
 * Runs the scene's menu and HUD as short chains of delayed tween calls, with progress kept in
 * PlayerPrefs. Start reads the stored win count, draws the bar and opens a box still owed. A won
 * level enters through BoxFillProgress, which counts, saves and, at a full box, leads through
 * OpenRewardBox to ShowOffer and the Shop. The bar, the sounds and the box opening are timed
 * against each other by fixed delays, so changing one delay shifts it against the rest. Most event
 * names go through LogModeEvent, which picks the mode's form from SaveStaticData::isTimeTrials.
 */
#include "game/Scripts/UIManager.h"

#include <cmath>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/GameAction.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/Session.h"
#include "game/Scripts/Shop.h"
#include "game/Scripts/Tutorial.h"
#include "packages/tween/TweenComponent.h"
#include "packages/tween/Tweening.h"
#include "packages/tween/UiTweens.h"

namespace {

constexpr const char* kTotalLevelWins = "TotalLevelWins";
constexpr const char* kOfferPanel = "OfferPanel";
// 1 from the win that fills the box until the box opens: a full box whose scene was reloaded
// (or whose app ended) before the opening is still owed at the next start.
constexpr const char* kRewardBoxOwed = "RewardBoxOwed";
// The reset at a full box and the three fill sounds are made for a box of three wins.
constexpr int32_t kFullBox = 3;

using Mirthwood::Essentials::Audio::AUDIO;

// Without a FirebaseManager the event is dropped with a warning; it is not queued for later.
void LogEvent(const std::string& name) {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (!firebase) {
    engine::Debug::LogWarning("UIManager: no FirebaseManager, event not logged: " + name);
    return;
  }
  firebase->LogEvent(name);
}

void PlayOneShot(const std::string& clip) {
  auto& audio = Mirthwood::Essentials::Audio::AudioManager::Manager;
  if (!audio) return;
  audio->PlayOneShot(clip);
}

// A missing detector counts as offline.
bool Online() {
  auto& detector = CorvaneAssets::Networking::ConnectionDetector::Main;
  return detector && detector->Available();
}

// Scene references may be left empty, so callers can switch an object without testing it first.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The nearest whole number, halves to the even neighbour.
int32_t RoundHalfEven(float value) {
  // lrint follows the current rounding mode, by default to nearest even: 2.5 gives 2, 66.67 gives
  // 67.
  return static_cast<int32_t>(std::lrint(value));
}

}  // namespace

bool UIManager::UnLock_ChallengeMode() {
  return engine::PlayerPrefs::GetInt(PrefsManager::UNLOCKCHALLENGE_MODE) == 1;
}

void UIManager::SetUnLock_ChallengeMode(bool value) {
  engine::PlayerPrefs::SetInt(PrefsManager::UNLOCKCHALLENGE_MODE, value ? 1 : 0);
}

// The order matters: GameManager must be set before the cash texts and the unlock check read it,
// and the win count must be loaded before the bar is drawn from it.
void UIManager::Start() {
  if (Refrence::Instance) GameManager = Refrence::Instance->GameManager;
  tutorial = Tutorial::Instance;
  UpdateCash_UI();
  totalLevelWins = PrefsManager::ReadCounter(kTotalLevelWins, 0, 0, kFullBox);
  UpdateFillBar();
  ChallengeUnlockCheck();
  // A box filled by a win whose scene was reloaded before the box opened is still owed.
  const bool full = totalLevelWins > 0 && totalLevelWins % BoxSize() == 0;
  // The count stays at 3 after a box has opened, so the count alone would open it again at the
  // next start; the owed mark tells the two cases apart.
  if (full && engine::PlayerPrefs::GetInt(kRewardBoxOwed, 0) == 1) {
    for (const auto& object : hideGameObject) SetActive(object, false);
    // No fill animation has to be waited for here, so the panel comes without the seven seconds a
    // fresh win takes.
    OpenRewardBox(0.0f);
  }
}

void UIManager::UpdateCash_UI() {
  if (!GameManager) {
    engine::Debug::LogWarning("UIManager: no GameManager, coin texts not written");
    return;
  }
  WriteCashTexts(GameManager->TotalCash());
}

void UIManager::UpdateCash_UI(int32_t shown) {
  WriteCashTexts(shown);
}

void UIManager::WriteCashTexts(int32_t value) {
  const std::string text = std::to_string(value);
  for (const auto& cashText : totalCash)
    if (cashText) cashText->SetText(text);
}

// Once the unlock is stored this just hides the lock. Otherwise it compares the main level with
// the session's threshold, where an equal level is enough, and starts the unlock sequence.
void UIManager::ChallengeUnlockCheck() {
  if (UnLock_ChallengeMode()) {
    SetActive(lockModeIMG, false);
    return;
  }
  if (!GameManager) return;
  if (!Session::Instance) {
    engine::Debug::LogWarning("UIManager: no Session, challenge unlock not checked");
    return;
  }
  if (static_cast<int64_t>(GameManager->ClassicLevel()) < Session::Instance->UnlockChallengeMode())
    return;
  if (Refrence::Instance && Refrence::Instance->GameAction)
    Refrence::Instance->GameAction->UnLockChallengeModeEvent();
  engine::Ref<UIManager> self(this);
  // Counted from the check: animation at 2 s, particles and sound at 3 s, lock hidden at 3.5 s,
  // button enabled and unlock stored at 4 s. Because the flag is stored last, a sequence cut short
  // runs again at the next start. Each step tests self again, since the object may be gone by
  // then.
  tween::DelayedCall(*this, 2.0f, [self] {
    if (!self) return;
    self->PlayUnLockAnim();
    tween::DelayedCall(*self, 1.0f, [self] {
      if (!self) return;
      if (self->unLockParticle) self->unLockParticle->Play();
      PlayOneShot(AUDIO::WIN);
      tween::DelayedCall(*self, 1.0f, [self] {
        if (!self) return;
        if (self->deActiveMenuBTN) self->deActiveMenuBTN->SetEnabled(true);
        SetUnLock_ChallengeMode(true);
      });
    });
  });
}

void UIManager::PlayUnLockAnim() {
  if (!lockModeIMG) return;
  tween::RestartAll(*lockModeIMG, true);
  // The delayed call holds its own reference to the lock, so it does not need this object when it
  // runs.
  engine::Ref<engine::GameObject> lock = lockModeIMG;
  tween::DelayedCall(*this, 1.5f, [lock] { SetActive(lock, false); });
}

// The result is used as a divisor and in a remainder, so it must not be zero.
int32_t UIManager::BoxSize() const {
  if (maxProgress >= 1) return maxProgress;
  engine::Debug::LogWarning("UIManager: maxProgress must be at least 1; using 3");
  return kFullBox;
}

void UIManager::BoxFillProgress() {
  // The full count was left standing for display, so the next win clears it first: 3 becomes 0,
  // then 1.
  if (totalLevelWins >= kFullBox) ResetAllProgress();
  ++totalLevelWins;
  engine::PlayerPrefs::SetInt(kTotalLevelWins, totalLevelWins);
  engine::PlayerPrefs::Save();
  // Copied by value, so the sound belongs to this win even if the total changes during the four
  // seconds.
  const int32_t count = totalLevelWins;
  tween::DelayedCall(*this, 4.0f, [count] {
    if (count == 1) PlayOneShot(AUDIO::FILLUP_1);
    if (count == 2) PlayOneShot(AUDIO::FILLUP_2);
    if (count == 3) PlayOneShot(AUDIO::FILLUP_3);
  });
  // The bar waits the same four seconds as the sound above, so both start together.
  UpdateFillBar();
  if (totalLevelWins % BoxSize() != 0) return;
  // Marked before the seven-second wait, so leaving the scene during it does not lose the box.
  engine::PlayerPrefs::SetInt(kRewardBoxOwed, 1);
  engine::PlayerPrefs::Save();
  for (const auto& object : hideGameObject) SetActive(object, false);
  // The bar fills from 4 s to 5 s, the panel shows at 7 s and the offer at 8 s.
  OpenRewardBox(7.0f);
}

// Animates bar and percentage to wins divided by box size. With a box of three, the second win
// gives 0.667, so the text counts from 33% to 67%.
void UIManager::UpdateFillBar() {
  const float fillTarget = static_cast<float>(totalLevelWins) / static_cast<float>(BoxSize());
  engine::Ref<UIManager> self(this);
  tween::DelayedCall(*this, 4.0f, [self, fillTarget] {
    if (!self) return;
    if (self->fillBarBox) tween::Fill(*self->fillBarBox, fillTarget, 1.0f);
    // Read before saveValue is overwritten: the old target is where the count-up begins.
    const int32_t from = self->saveValue;
    self->saveValue = RoundHalfEven(fillTarget * 100.0f);
    engine::Ref<engine::Text> text = self->percentageBoxText;
    if (!text) return;
    tween::Value<float>(*text, static_cast<float>(from), static_cast<float>(self->saveValue), 1.0f,
                        [text](float value) {
                          if (text) text->SetText(std::to_string(RoundHalfEven(value)) + "%");
                        });
  });
}

// Sets the bar and text at once, without a tween, so the next fill starts from empty. saveValue
// must go to 0 too, or the percentage would count down from 100.
void UIManager::ResetAllProgress() {
  totalLevelWins = 0;
  engine::PlayerPrefs::DeleteKey(kTotalLevelWins);
  if (fillBarBox) fillBarBox->SetFillAmount(0.0f);
  if (percentageBoxText) percentageBoxText->SetText("0%");
  saveValue = 0;
}

void UIManager::OpenRewardBox(float delay) {
  engine::Ref<UIManager> self(this);
  tween::DelayedCall(*this, delay, [self] {
    if (!self) return;
    SetActive(self->congratsPanel, true);
    tween::DelayedCall(*self, 1.0f, [self] {
      if (self) self->ShowOffer();
    });
  });
}

void UIManager::ShowOffer() {
  SetActive(gamePlayCashParrent, false);
  engine::Ref<UIManager> self(this);
  tween::DelayedCall(*this, 0.5f, [self] {
    if (!self) return;
    PlayOneShot(AUDIO::BOXOPEN);
    // The offset of -1 names the level before the current one: at level 5 the event carries 4.
    self->LogModeEvent("c_level_{0} _reward_panel_visit", "level_{0} _reward_panel_visit", -1);
  });
  const int32_t offer = engine::PlayerPrefs::GetInt(kOfferPanel, 0);
  if (offer >= 0 && offer < static_cast<int32_t>(randomPanel.size()) && randomPanel[offer])
    randomPanel[offer]->SetActive(true);
  else
    engine::Debug::LogWarning("UIManager: no offer panel " + std::to_string(offer));
  // The box is open: it is no longer owed to a later start. Its count stays until the next
  // win starts the box again, so the bar keeps showing it full.
  engine::PlayerPrefs::DeleteKey(kRewardBoxOwed);
  // Offers alternate between 0 and 1, and a stored value outside that range also returns to 0.
  engine::PlayerPrefs::SetInt(kOfferPanel, offer == 0 ? 1 : 0);
  engine::PlayerPrefs::Save();
  if (!Shop::Instance) {
    engine::Debug::LogWarning("UIManager: no Shop, reward box offers nothing");
    return;
  }
  Shop& shop = *Shop::Instance;
  // The dashboard-item offer ends here; the claim buttons below belong to the steering-wheel
  // offer.
  if (offer != 0) {
    shop.ShowRandomDashItem(shop.leftItems);
    return;
  }
  shop.ShowRandomSteering(shop.steeringItems);
  tween::DelayedCall(*this, 0.5f, [self] {
    if (self) self->ShowClaimButtons();
  });
}

void UIManager::ShowClaimButtons() {
  if (!GameManager) return;
  // Exactly one of the two buttons is shown: the free one at main level 4, the rewarded-ad one at
  // other levels.
  const bool free = GameManager->ClassicLevel() == 4;
  SetActive(freeRewardBTN, free);
  SetActive(rewardedAdSteeringBTN, !free);
}

void UIManager::SteeringMove() {
  SetActive(uiCamera, false);
  SetActive(cashPanel, true);
  if (menuBTN) {
    engine::Ref<engine::RectTransform> button = menuBTN;
    // The button is switched off at 2 s, well after its half-second slide out, started below, has
    // ended.
    tween::DelayedCall(*this, 2.0f, [button] {
      if (button) button->gameObject().SetActive(false);
    });
  }
  if (menuPanel) menuPanel->gameObject().SetActive(false);
  LogModeEvent("c_level_{0}_start", "level_{0}_start");
  LogModeEvent("c_level_{0}_start", "level_{0}_start");
  if (Online())
    LogModeEvent("c_level_{0}_start_on", "level_{0}_start_on");
  else
    LogModeEvent("c_level_{0}_start_of", "level_{0}_start_of");
  if (menuBTN) tween::AnchorMoveX(*menuBTN, -300.0f, 0.5f).SetEase(tween::Ease::InBack);
  if (tutorial) SetActive(tutorial->tutorial, false);
  if (!GameManager) return;
  // Starting main level 1 or 2 completes that level's tutorial step.
  if (GameManager->ClassicLevel() == 1)
    Tutorial::SetFirstLevelDone(true);
  else if (GameManager->ClassicLevel() == 2)
    Tutorial::SetSecondLevelDone(true);
}

void UIManager::TimeTrialsLevels(int32_t modeNum) {
  // Logged before the flag changes, so the event takes the form of the mode that was on at the
  // click.
  LogModeEvent("c_level_{0}_challenge_click", "level_{0}_challenge_click");
  SaveStaticData::isTimeTrials = true;
  ShowSelectedMode(modeNum);
}

void UIManager::TarnwickMenuClick(int32_t modeNum) {
  SaveStaticData::isTimeTrials = false;
  // Uses the main level directly, whichever mode was on before.
  if (GameManager)
    LogEvent(engine::Format("level_{0}_tarnwick_click", GameManager->ClassicLevel()));
  ShowSelectedMode(modeNum);
}

void UIManager::ShowSelectedMode(int32_t modeNum) {
  // The highlights are cleared before the range check, so an invalid mode leaves none lit.
  for (const auto& image : selectedModeIMG) SetActive(image, false);
  if (modeNum < 0 || modeNum >= static_cast<int32_t>(selectedModeIMG.size())) {
    engine::Debug::LogWarning("UIManager: no mode highlight " + std::to_string(modeNum));
    return;
  }
  SetActive(selectedModeIMG[modeNum], true);
}

void UIManager::MenuBTN_OutOfScene() {
  if (menuBTN) tween::AnchorMoveX(*menuBTN, -300.0f, 0.5f).SetEase(tween::Ease::InQuad);
  LogModeEvent("c_level_{0}_home_click", "level_{0}_home_click");
}

// Both panels slide out together; the menu button returns to 0 once menuPanel has finished.
// Without a menuPanel the button is not brought back.
void UIManager::MenuBTN_EnterScene() {
  if (gamesPanel) tween::AnchorMoveX(*gamesPanel, -500.0f, 0.5f).SetEase(tween::Ease::InQuad);
  if (!menuPanel) return;
  engine::Ref<UIManager> self(this);
  tween::AnchorMoveX(*menuPanel, 500.0f, 0.5f).SetEase(tween::Ease::InQuad).OnComplete([self] {
    if (!self) return;
    if (self->menuBTN) tween::AnchorMoveX(*self->menuBTN, 0.0f, 0.5f).SetEase(tween::Ease::OutQuad);
    SetActive(self->menuMain, false);
  });
}

void UIManager::SettingClick() {
  LogModeEvent("c_level_{0}_setting_click", "level_{0}_setting_click");
}

void UIManager::ShopClick() {
  LogModeEvent("c_level_{0}_shop_click", "level_{0}_shop_click");
}

void UIManager::RateUs() {
  engine::Application::OpenURL(engine::Settings::Current().storeListingPrefix +
                               engine::Application::identifier());
}

void UIManager::Privacy() {
  engine::Application::OpenURL(engine::Settings::Current().privacyUrl);
}

// With "c_level_{0}_start" and challenge level 3, the logged name is c_level_3_start. Without a
// GameManager there is no level to insert, so nothing is logged.
void UIManager::LogModeEvent(std::string_view challengeFormat, std::string_view mainFormat,
                             int32_t levelOffset) const {
  if (!GameManager) {
    engine::Debug::LogWarning("UIManager: no GameManager, event not logged");
    return;
  }
  if (SaveStaticData::isTimeTrials)
    LogEvent(engine::Format(challengeFormat, GameManager->ChallengeLevel() + levelOffset));
  else
    LogEvent(engine::Format(mainFormat, GameManager->ClassicLevel() + levelOffset));
}
