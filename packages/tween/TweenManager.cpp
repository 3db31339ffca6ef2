#include "packages/tween/TweenManager.h"

#include "engine/core/World.h"
#include "engine/scene/FrameHooks.h"
#include "engine/time/Time.h"

namespace tween {

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  // The static initializer makes the registration run once, on the first call.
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
  // Tweens made while this runs are not in the snapshot, so they wait for the next frame. The
  // snapshot holds plain pointers: while any update runs, what leaves the list waits in
  // dropped_, so none of them goes away under it.
  std::vector<TweenCore*> snapshot;
  snapshot.swap(spare_);
  snapshot.reserve(roots_.size());
  for (const auto& core : roots_) snapshot.push_back(core.get());
  ++updating_;
  for (TweenCore* core : snapshot) {
    if (core->nested() || !core->Alive() || !core->playing()) continue;
    if (core->holdFrame() >= time.frameCount) continue;
    core->Advance(core->unscaled() ? time.unscaledDeltaTime : time.deltaTime);
  }
  --updating_;
  Compact();
  if (updating_ == 0) dropped_.clear();
  snapshot.clear();
  spare_.swap(snapshot);
}

void TweenManager::Compact() {
  // Nothing killed, nested, destroyed or added since the last pass: it would keep them all.
  const std::array<uint64_t, 3> inputs{TweenCore::leavings(),
                                       engine::World::Get().hierarchyVersion(), roots_.size()};
  if (inputs == compacted_) return;
  std::erase_if(roots_, [this](const std::shared_ptr<TweenCore>& core) {
    if (core->nested()) return Drop(core);
    if (core->Alive()) return false;
    core->Release();
    return Drop(core);
  });
  compacted_ = {TweenCore::leavings(), engine::World::Get().hierarchyVersion(), roots_.size()};
}

bool TweenManager::Drop(const std::shared_ptr<TweenCore>& core) {
  if (updating_ > 0) dropped_.push_back(core);
  return true;
}

void TweenManager::Reset() {
  compacted_ = {};
  std::vector<std::shared_ptr<TweenCore>> dropped;
  dropped.swap(roots_);
  for (const auto& core : dropped) {
    core->Kill();
    core->Release();
  }
  if (updating_ > 0) dropped_.insert(dropped_.end(), dropped.begin(), dropped.end());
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
