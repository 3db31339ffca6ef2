#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The tutorial overlays and hint bubble of the first levels. Only what the menu and the level
// flow call is here so far; the overlays and hints themselves come later.
class Tutorial : public engine::Behaviour {
 public:
  static inline engine::Ref<Tutorial> Instance;

  // The overlay of levels 1 and 2, hidden when the level starts.
  engine::Ref<engine::GameObject> tutorial;
  // The fork-lift level's pick-up indicator.
  engine::Ref<engine::GameObject> fiveLevelPicUp_Indecator;
  // Seconds the wheel has been left alone; stands still while stopDialouge is set.
  float timer = 0.0f;
  bool stopDialouge = false;
  // The hint line shown now.
  int32_t dialougeCounter = 0;

  // The tutorial steps, kept in "FirstLevel_Done" and "SecondLevel_Done" (1 done, 0 not).
  static bool FirstLevelDone();
  static void SetFirstLevelDone(bool value);
  static bool SecondLevelDone();
  static void SetSecondLevelDone(bool value);

  void Awake() override;

  void AgainDialougeShow_OnTimer();
  void StopDialougeShow_OnTimer();
  // Shows the current hint line in the bubble.
  void ShowDialogueBox();
};
