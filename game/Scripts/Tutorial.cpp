/*
 * Guides the player through the first levels and shows hint lines in a bubble. StartUp waits for
 * the level, sets the overlays from the stored done flags, and after a delay starts the idle
 * timer. From then on IdleStep counts the time without steering and calls ShowDialogueBox when it
 * reaches totalTime. Other code can pause and resume these hints through stopDialouge, and the
 * done flags live in PlayerPrefs.
 */
#include "game/Scripts/Tutorial.h"

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/Tweening.h"

namespace {

// The menu button comes back later on the fork lift, whose cut-scene plays first.
constexpr float kMenuButtonDelay = 2.0f;
constexpr float kForkLiftMenuButtonDelay = 5.0f;
constexpr float kFirstHintDelay = 3.0f;
constexpr float kBubbleScale = 0.8f;
constexpr float kBubbleTime = 0.5f;

bool Done(const char* key) {
  return engine::PlayerPrefs::GetInt(key) == 1;
}

void SetDone(const char* key, bool value) {
  engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

bool IsForkLift() {
  const auto& sheet = SetReferenceCarGameObject::Instance;
  return sheet && sheet->is_ForkLift;
}

}  // namespace

bool Tutorial::FirstLevelDone() {
  return Done(PrefsManager::FIRSTLEVEL_DONE);
}

void Tutorial::SetFirstLevelDone(bool value) {
  SetDone(PrefsManager::FIRSTLEVEL_DONE, value);
}

bool Tutorial::SecondLevelDone() {
  return Done(PrefsManager::SECONDLEVEL_DONE);
}

void Tutorial::SetSecondLevelDone(bool value) {
  SetDone(PrefsManager::SECONDLEVEL_DONE, value);
}

bool Tutorial::ThirdLevelDone() {
  return Done(PrefsManager::THIRDLEVEL_DONE);
}

void Tutorial::SetThirdLevelDone(bool value) {
  SetDone(PrefsManager::THIRDLEVEL_DONE, value);
}

void Tutorial::Awake() {
  // The first instance keeps the slot; a later one does not replace it.
  if (!Instance) Instance = this;
}

void Tutorial::Start() {
  StartCoroutine(StartUp());
}

engine::Routine Tutorial::StartUp() {
  if (Refrence::Instance) GameManager = Refrence::Instance->GameManager;
  // The wait's condition holds its own copy of the reference, so it does not depend on the member.
  const engine::Ref<::GameManager> game = GameManager;
  if (!game) {
    engine::Debug::LogWarning("Tutorial: no GameManager, no tutorial or hints", this);
    co_return;
  }
  // Awaited by name: our compiler destroys a temporary awaitable twice.
  const engine::WaitUntil levelReady([game] { return !game || game->sceneLoaded; });
  co_await levelReady;
  if (!game) co_return;

  const int32_t level = game->ClassicLevel();
  ShowLevelOverlays(level);
  // Hides the steering hint's parent only when all three levels are done; with levels 1 and 2 done
  // but not 3 it stays visible.
  if (steering)
    if (engine::Transform* parent = steering->transform().parent())
      parent->gameObject().SetActive(!(FirstLevelDone() && SecondLevelDone() && ThirdLevelDone()));
  const bool forkLift = IsForkLift();
  if (level >= 4) ArmMenuButton(forkLift);
  engine::Ref<Tutorial> self(this);
  // The idle count starts after this delay, not at level start. On the fork lift no hint opens
  // here, so its first one comes from the idle timer.
  tween::DelayedCall(*this, kFirstHintDelay, [self, forkLift] {
    if (!self) return;
    self->StartCoroutine(self->IdleTimer());
    if (!forkLift) self->ShowDialogueBox();
  });
}

// The overlays for levels 1 to 3 follow their own done flag, so a replayed level shows none of
// them. Other levels leave the objects as the scene set them.
void Tutorial::ShowLevelOverlays(int32_t level) {
  switch (level) {
    case 1:
      SetActive(firstLevel_Hand, !FirstLevelDone());
      SetActive(tutorial, !FirstLevelDone());
      break;
    case 2:
      SetActive(secondLevel_Hand, !SecondLevelDone());
      SetActive(tutorial, !SecondLevelDone());
      break;
    case 3:
      SetActive(steering, false);
      SetActive(thirdLevelTutorial, !ThirdLevelDone());
      break;
    default:
      break;
  }
}

void Tutorial::ArmMenuButton(bool forkLift) {
  tween::DelayedCall(*this, forkLift ? kForkLiftMenuButtonDelay : kMenuButtonDelay, [] {
    // Looked up when the delay ends, so a UIManager that is gone by then is simply skipped.
    UIManager* ui = Refrence::Instance ? Refrence::Instance->UIManager.get() : nullptr;
    if (ui && ui->menuBTN) ui->menuBTN->gameObject().SetActive(true);
  });
}

engine::Routine Tutorial::IdleTimer() {
  timer = 0.0f;
  for (;;) {
    co_await engine::NextFrame();
    IdleStep();
  }
}

void Tutorial::IdleStep() {
  // While the level is over or hints are stopped, the count stands still but the routine keeps
  // running, so hints can resume without a restart.
  if (!GameManager || GameManager->isWin || GameManager->isFailed || stopDialouge) return;
  // Holding the wheel restarts the count, so a hint needs totalTime seconds in a row without
  // steering.
  if (steeringWheelC && steeringWheelC->wheelBeingHeld) {
    timer = 0.0f;
    return;
  }
  timer += engine::Time::deltaTime();
  if (timer < totalTime) return;
  ShowDialogueBox();
  // Reset even when ShowDialogueBox found nothing to show, so its warning comes once per totalTime
  // and not every frame.
  timer = 0.0f;
}

void Tutorial::ShowDialogueBox() {
  const auto& level = GetLevelReference::Instance;
  if (!level) {
    engine::Debug::LogWarning("Tutorial: no level reference, no hint to show", this);
    return;
  }
  const std::vector<std::string>& lines = level->dialouges;
  // The counter is checked against this level's lines before it is used as an index: with three
  // lines, 0 to 2 pass and 3 only warns. It is not advanced here, so the same line repeats until
  // the counter is changed.
  if (dialougeCounter < 0 || dialougeCounter >= static_cast<int32_t>(lines.size())) {
    engine::Debug::LogWarning(
        "Tutorial: the level has no hint line " + std::to_string(dialougeCounter), this);
    return;
  }
  // The bubble is the text's parent, so scaling or hiding it takes the text along.
  engine::Transform* bubbleTransform = dialogueText ? dialogueText->transform().parent() : nullptr;
  if (!bubbleTransform) {
    engine::Debug::LogWarning("Tutorial: no hint bubble", this);
    return;
  }
  engine::Transform& bubble = *bubbleTransform;
  bubble.gameObject().SetActive(true);
  dialogueText->SetText(lines[dialougeCounter]);
  // A new hint takes over the bubble from one still on screen.
  tween::Kill(bubble);
  engine::Ref<engine::Transform> ref(&bubble);
  // The bubble grows for 0.5 seconds, holds for 0.5 and shrinks for 0.5, so it is switched off
  // after 1.5 seconds. Each callback checks the reference first, as the bubble may be destroyed in
  // between.
  tween::Scale(bubble, kBubbleScale, kBubbleTime).SetEase(tween::Ease::OutBack).OnComplete([ref] {
    if (!ref) return;
    tween::Scale(*ref, 0.0f, kBubbleTime)
        .SetEase(tween::Ease::InBack)
        .SetDelay(kBubbleTime)
        .OnComplete([ref] {
          if (ref) ref->gameObject().SetActive(false);
        });
  });
}

void Tutorial::StopDialougeShow_OnTimer() {
  stopDialouge = true;
  // Cleared here so that after AgainDialougeShow_OnTimer the player gets a full totalTime before
  // the next hint. A bubble already on screen still finishes its animation.
  timer = 0.0f;
}

void Tutorial::AgainDialougeShow_OnTimer() {
  stopDialouge = false;
}

void Tutorial::ThirdLevelDoneTutorial() {
  SetThirdLevelDone(true);
}
