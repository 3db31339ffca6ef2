#include "engine/scene/FrameHooks.h"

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
}

void FrameHooks::Remove(const std::string& key) {
  std::erase_if(hooks(), [&](const Hook& h) { return h.key == key; });
}

void FrameHooks::Run(FramePhase phase) {
  // The phase's hooks as they stand now, whatever the hooks add or remove; one list per depth,
  // since a hook may run a phase itself, and each keeps its room from frame to frame.
  static std::vector<std::vector<std::function<void()>>> snapshots;
  static size_t depth = 0;
  if (snapshots.size() <= depth) snapshots.resize(depth + 1);
  std::vector<std::function<void()>>& snapshot = snapshots[depth];
  snapshot.clear();
  for (const Hook& h : hooks())
    if (h.phase == phase && h.fn) snapshot.push_back(h.fn);
  ++depth;
  for (size_t i = 0; i < snapshot.size(); ++i) snapshots[depth - 1][i]();
  --depth;
}

void FrameHooks::AddResetHandler(const std::string& key, std::function<void()> handler) {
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
