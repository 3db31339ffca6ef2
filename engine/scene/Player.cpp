#include "engine/scene/Player.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/FrameHooks.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/WorldPointer.h"
#include "engine/time/MainThreadExecutor.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

namespace engine {

// The clock is read here, so the first frame's delta counts from construction.
Player::Player(Clock& clock) : clock_(clock), last_(clock.Seconds()), start_(clock.Seconds()) {
  Clock::Install(&clock_);
  MainThreadExecutor::BindMainThread();
  InstallWorldPointer();
}

Player::~Player() {
  Clock::Install(nullptr);
}

void Player::Pause() {
  pendingPause_ = 1;
}
void Player::Resume() {
  pendingPause_ = 0;
}

void Player::DeliverPauseTransition() {
  // The loop's own Pause()/Resume() of this frame wins over a request from outside.
  const int requested = Application::TakePauseRequest();
  if (pendingPause_ < 0) pendingPause_ = requested;
  if (pendingPause_ < 0) return;
  bool pause = pendingPause_ == 1;
  pendingPause_ = -1;
  if (pause == paused_) return;
  paused_ = pause;
  Application::SetPaused(pause);
  Application::SetFocused(!pause);
  World& world = World::Get();
  if (pause) {
    world.DispatchFocus(false);
    world.DispatchPause(true);
    // A phone may end an app in the background without a word: what it saved must be on disk.
    PlayerPrefs::Sync();
  } else {
    world.DispatchPause(false);
    world.DispatchFocus(true);
  }
}

void Player::Frame() {
  World& world = World::Get();
  Scheduler& scheduler = Scheduler::Get();
  TimeState& t = Time::State();

  // 1. Clocks.
  const double now = clock_.Seconds();
  // A clock that steps back gives a delta of 0.
  const double dt = std::max(0.0, now - last_);
  last_ = now;
  ++t.frameCount;
  t.timeScale = t.pendingTimeScale;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.realtimeSinceStartup = now - start_;
  // The cap comes before the scale and spares unscaled time: with a maximum of 0.1 and a scale of
  // 2, a 0.5 s stall adds 0.2 to time and 0.5 to unscaledTime.
  t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  MainThreadExecutor::BeginFrame();
  DeliverPauseTransition();

  // 2. Start.
  world.RunStarts();

  // 3. Fixed steps.
  accumulator_ += t.deltaTime;
  // The small tolerance keeps rounding from putting off a step that is due. With a 0.02 step and
  // an empty accumulator, a delta of 0.05 runs two steps and carries 0.01 over.
  while (accumulator_ + 1e-9 >= t.fixedDeltaTime) {
    accumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedTimeStep = true;
    world.RunFixedUpdate();
    FrameHooks::Run(FramePhase::PhysicsStep);
    scheduler.RunFixedUpdateWaits();
    t.inFixedTimeStep = false;
  }

  // 4. Input. 5. Update. 6. Routines and invokes. 7. Tweens. 8. Posted work. 9. LateUpdate.
  FrameHooks::Run(FramePhase::Input);
  world.RunUpdate();
  scheduler.RunTimedWaits();
  FrameHooks::Run(FramePhase::Tweens);
  MainThreadExecutor::RunBatch();
  world.RunLateUpdate();

  // 10. Cameras. 11. End-of-frame waits.
  FrameHooks::Run(FramePhase::Cameras);
  scheduler.RunEndOfFrameWaits();

  // 12. Destroys, then scene work.
  world.ProcessDestroys();
  SceneManager::ProcessEndOfFrame();
  FrameHooks::Run(FramePhase::EndOfFrame);
  world.CollectGarbage();
  // A write is durable at the latest at the end of the frame it was made in.
  PlayerPrefs::Flush();
}

void Player::Run(uint64_t frames) {
  // Quitting is checked between frames, so the frame that asks for it still runs to its end.
  for (uint64_t i = 0; (frames == 0 || i < frames) && !Application::QuitRequested(); ++i) Frame();
}

void Player::ResetEngine() {
  // Shutdown handlers need the world still whole; reset handlers run once the core systems have
  // been reset.
  FrameHooks::RunShutdownHandlers();
  World::Get().Reset();
  Scheduler::Get().Reset();
  SceneManager::Reset();
  MainThreadExecutor::Reset();
  Time::Reset();
  FrameHooks::RunResetHandlers();
  World::Get().CollectGarbage();
}

}  // namespace engine
