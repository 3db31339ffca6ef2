#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/time/Routine.h"

namespace CorvaneAssets::AdMob {

// Gathers the player's ad consent, then starts the ads SDK and runs the post-initialisation list.
// The consent and SDK completions may arrive on a worker thread: they only touch the shared
// state's atomics and the console, and post whatever touches the engine (the time scale, the
// list) to the ads SDK's main-thread executor.
class AdMobInitialization : public engine::Behaviour {
 public:
  // One element of the post-initialisation list: a wait of game time, counted from the previous
  // element's event, then the event.
  struct OnInitializedEvent {
    float Delay = 0.0f;
    engine::Event<> Action;
  };

  struct State;

  // Editor data, run in order once the SDK is up.
  std::vector<OnInitializedEvent> _onInitializedEvents;
  // Run once the SDK reports its initialisation, on whatever thread reports it. Set before the
  // consent step begins.
  std::function<void()> _initializationCallback;

  AdMobInitialization();

  // The consent step has ended, however it ended. Never goes back.
  bool _gdprConcluded() const;

  void CheckGDPRConsent();
  void Init(std::function<void()> callback);

  void Start() override;

 private:
  engine::Routine Initialization();
  engine::Routine OnInitializedEvents();

  std::shared_ptr<State> _state;
};

}  // namespace CorvaneAssets::AdMob
