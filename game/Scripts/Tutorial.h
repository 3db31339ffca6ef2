#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Text;
}  // namespace engine

class GameManager;
class SteeringWheelC;

// The tutorial overlays of the first three main levels and the hint bubble of every level,
// shown a few seconds after the level is ready and again whenever the wheel is left alone.
class Tutorial : public engine::Behaviour {
 public:
  static inline engine::Ref<Tutorial> Instance;

  engine::Ref<engine::GameObject> firstLevel_Hand;
  engine::Ref<engine::GameObject> secondLevel_Hand;
  // Hidden on level 3; its parent shows while any tutorial step is still open.
  engine::Ref<engine::GameObject> steering;
  engine::Ref<engine::GameObject> thirdLevelTutorial;
  engine::Ref<engine::GameObject> fiveLevelPicUp_Indecator;
  engine::Ref<engine::GameObject> Level_7_PickWoodDialogue;
  engine::Ref<engine::GameObject> Level_7_DropWoodDialogue;
  engine::Ref<engine::GameObject> Level_7_WoodDropIndecator;
  // The overlay of levels 1 and 2, hidden when the level starts.
  engine::Ref<engine::GameObject> tutorial;
  // The hint text; its parent is the bubble.
  engine::Ref<engine::Text> dialogueText;
  // The hint line shown now.
  int32_t dialougeCounter = 0;
  // Seconds of game time the wheel has been left alone.
  float timer = 0.0f;
  float totalTime = 10.0f;
  engine::Ref<SteeringWheelC> steeringWheelC;
  engine::Ref<::GameManager> GameManager;
  // While set the idle timer stands still.
  bool stopDialouge = false;

  // The tutorial steps, kept in "FirstLevel_Done", "SecondLevel_Done" and "ThirdLevel_Done"
  // (1 done, 0 not).
  static bool FirstLevelDone();
  static void SetFirstLevelDone(bool value);
  static bool SecondLevelDone();
  static void SetSecondLevelDone(bool value);
  static bool ThirdLevelDone();
  static void SetThirdLevelDone(bool value);

  void Awake() override;
  void Start() override;

  // Shows the current hint line in the bubble for about 1.5 s.
  void ShowDialogueBox();
  void StopDialougeShow_OnTimer();
  void AgainDialougeShow_OnTimer();
  // Bound to the level-3 panel's button.
  void ThirdLevelDoneTutorial();

 private:
  engine::Routine StartUp();
  void ShowLevelOverlays(int32_t level);
  void ArmMenuButton(bool forkLift);
  engine::Routine IdleTimer();
  void IdleStep();
};
