#include "engine/scene/FrameHooks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

struct Hook {
  FramePhase phase;
  std::string key;
  std::function<void()> fn;
};

std::vector<Hook>& hooks() {
  static std::vector<Hook> h;
  return h;
}

// Bumped by every change to the frame hooks, so a phase's snapshot is copied again only then.
uint64_t& hooksRevision() {
  static uint64_t revision = 0;
  return revision;
}

std::vector<Hook>& resets() {
  static std::vector<Hook> r;
  return r;
}

std::vector<Hook>& shutdowns() {
  static std::vector<Hook> r;
  return r;
}

void RunAll(const std::vector<Hook>& list) {
  std::vector<Hook> snapshot = list;
  for (auto& h : snapshot)
    if (h.fn) h.fn();
}

void Put(std::vector<Hook>& list, FramePhase phase, const std::string& key,
         std::function<void()> fn) {
  for (auto& h : list)
    if (h.key == key) {
      h.phase = phase;
      h.fn = std::move(fn);
      return;
    }
  list.push_back({phase, key, std::move(fn)});
}

}  // namespace

void FrameHooks::Add(FramePhase phase, const std::string& key, std::function<void()> hook) {
  Put(hooks(), phase, key, std::move(hook));
  ++hooksRevision();
}

void FrameHooks::Remove(const std::string& key) {
  std::erase_if(hooks(), [&](const Hook& h) { return h.key == key; });
  ++hooksRevision();
}

void FrameHooks::Run(FramePhase phase) {
  // The phase's hooks as they stand now, whatever the hooks add or remove: a copy, taken again
  // only when the hooks changed since (hooks keep no state of their own, so an unchanged copy
  // runs as a fresh one would). One copy per phase and depth, since a hook may run a phase
  // itself; a nested run of the same phase takes its own.
  struct Snapshot {
    uint64_t revision = 0;
    bool taken = false;
    std::vector<std::function<void()>> fns;
  };
  constexpr size_t kPhases = static_cast<size_t>(FramePhase::EndOfFrame) + 1;
  static std::vector<std::array<Snapshot, kPhases>> snapshots;
  static size_t depth = 0;
  const auto index = static_cast<size_t>(phase);
  if (index >= kPhases) return;
  if (snapshots.size() <= depth) snapshots.resize(depth + 1);
  Snapshot& snapshot = snapshots[depth][index];
  if (!snapshot.taken || snapshot.revision != hooksRevision()) {
    snapshot.fns.clear();
    for (const Hook& h : hooks())
      if (h.phase == phase && h.fn) snapshot.fns.push_back(h.fn);
    snapshot.revision = hooksRevision();
    snapshot.taken = true;
  }
  ++depth;
  for (size_t i = 0; i < snapshots[depth - 1][index].fns.size(); ++i)
    snapshots[depth - 1][index].fns[i]();
  --depth;
}

void FrameHooks::AddResetHandler(const std::string& key, std::function<void()> handler) {
  // The phase only fills the field; RunAll doesn't look at it.
  Put(resets(), FramePhase::EndOfFrame, key, std::move(handler));
}

void FrameHooks::RunResetHandlers() {
  RunAll(resets());
}

void FrameHooks::AddShutdownHandler(const std::string& key, std::function<void()> handler) {
  Put(shutdowns(), FramePhase::EndOfFrame, key, std::move(handler));
}

void FrameHooks::RunShutdownHandlers() {
  RunAll(shutdowns());
}

}  // namespace engine
