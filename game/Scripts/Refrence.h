#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CameraHandle;
class GameAction;
class GameManager;
class UIManager;
class Timer;

// The gameplay scene's locator: scene components reach the managers of the scene loaded now
// through Refrence::Instance. The references are assigned in the scene.
class Refrence : public engine::Behaviour {
 public:
  static inline engine::Ref<Refrence> Instance;

  engine::Ref<::CameraHandle> CameraHandle;
  engine::Ref<::GameAction> GameAction;
  engine::Ref<::GameManager> GameManager;
  engine::Ref<::UIManager> UIManager;
  engine::Ref<::Timer> Timer;

  void Awake() override;
};
