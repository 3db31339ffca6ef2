#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// The gameplay scene's event hub; its listeners are wired in the scene.
class GameAction : public engine::Behaviour {
 public:
  engine::Event<> OnMenu;
  engine::Event<> OnPlayGame;
  engine::Event<> OnWin;
  engine::Event<> OnFailed;
  engine::Event<> OnCraneActivity;
  engine::Event<> UnlockChallengeMode;

  void Menu() { OnMenu.Invoke(); }
  void PlayGame() { OnPlayGame.Invoke(); }
  void Win() { OnWin.Invoke(); }
  void Fail() { OnFailed.Invoke(); }
  void CraneActivity() { OnCraneActivity.Invoke(); }
  void UnLockChallengeModeEvent() { UnlockChallengeMode.Invoke(); }
};
