#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {

// A scene load or unload in progress. It never completes inside the call that started it.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // A load holds at 0.9 while activation is not allowed.
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
  int priority = 0;

  Event<> completed;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowSceneActivation_ = true;
};

}  // namespace engine
