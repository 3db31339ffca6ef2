#include "packages/tween/TweenManager.h"

#include "engine/scene/FrameHooks.h"
#include "engine/time/Time.h"

namespace tween {

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  static const bool hooked = [] {
    engine::FrameHooks::Add(engine::FramePhase::Tweens, "tween", [] { manager.Update(); });
    engine::FrameHooks::AddResetHandler("tween", [] { manager.Reset(); });
    return true;
  }();
  (void)hooked;
  return manager;
}

void TweenManager::Add(const std::shared_ptr<TweenCore>& core, const engine::Object& owner,
                       const engine::Object& target) {
  core->SetOwner(owner);
  core->SetTarget(target);
  roots_.push_back(core);
}

void TweenManager::Update() {
  const engine::TimeState& time = engine::Time::State();
  // Tweens made while this runs are not in the snapshot, so they wait for the next frame.
  std::vector<std::shared_ptr<TweenCore>> snapshot;
  snapshot.swap(spare_);
  snapshot.assign(roots_.begin(), roots_.end());
  for (const auto& core : snapshot) {
    if (core->nested() || !core->Alive() || !core->playing()) continue;
    if (core->holdFrame() >= time.frameCount) continue;
    core->Advance(core->unscaled() ? time.unscaledDeltaTime : time.deltaTime);
  }
  Compact();
  snapshot.clear();
  spare_.swap(snapshot);
}

void TweenManager::Compact() {
  std::erase_if(roots_, [](const std::shared_ptr<TweenCore>& core) {
    if (core->nested()) return true;
    if (core->Alive()) return false;
    core->Release();
    return true;
  });
}

void TweenManager::Reset() {
  std::vector<std::shared_ptr<TweenCore>> dropped;
  dropped.swap(roots_);
  for (const auto& core : dropped) {
    core->Kill();
    core->Release();
  }
}

int TweenManager::ForEach(const std::function<bool(TweenCore&)>& match,
                          const std::function<void(TweenCore&)>& action) {
  const std::vector<std::shared_ptr<TweenCore>> snapshot = roots_;
  int count = 0;
  for (const auto& core : snapshot) {
    if (core->nested() || !core->Alive() || !match(*core)) continue;
    ++count;
    action(*core);
  }
  return count;
}

int TweenManager::ActiveCount() {
  return ForEach([](TweenCore&) { return true; }, [](TweenCore&) {});
}

}  // namespace tween
