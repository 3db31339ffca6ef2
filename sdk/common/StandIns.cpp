#include "sdk/common/StandIns.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/scene/FrameHooks.h"
#include "engine/time/MainThreadExecutor.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"

namespace sdk {
namespace {

struct Handler {
  std::string key;
  std::function<void()> fn;
};

struct State {
  std::atomic<Face> face{Face::Scripted};
  std::atomic<bool> installed{false};
  std::mutex mutex;
  std::vector<Handler> handlers;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void StandIns::SetFace(Face face) {
  Install();
  state().face = face;
}

Face StandIns::face() {
  return state().face.load();
}

void StandIns::Install() {
  State& s = state();
  // Off the main thread this leaves `installed` false, so the next call from the main thread still
  // adds the hooks. As one thread alone gets past this line, the separate check and store can't
  // add them twice.
  if (s.installed.load() || !engine::MainThreadExecutor::IsMainThread()) return;
  s.installed = true;
  engine::FrameHooks::Add(engine::FramePhase::EndOfFrame, "sdk.standins",
                          [] { Dispatcher::Tick(); });
  engine::FrameHooks::AddShutdownHandler("sdk.standins", [] { Dispatcher::WaitForWorkers(); });
  engine::FrameHooks::AddResetHandler("sdk.standins", [] { Reset(); });
}

void StandIns::AddResetHandler(const std::string& key, std::function<void()> handler) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // A known key gets its step replaced in place, keeping its position in the order in which Reset
  // runs them.
  for (auto& h : s.handlers) {
    if (h.key == key) {
      h.fn = std::move(handler);
      return;
    }
  }
  s.handlers.push_back({key, std::move(handler)});
}

void StandIns::Reset() {
  State& s = state();
  // Workers first: nothing may still run against the state we are about to clear.
  Dispatcher::Quiesce();
  std::vector<Handler> handlers;
  {
    std::lock_guard lock(s.mutex);
    // The steps run from a copy with the mutex free, so one that calls AddResetHandler doesn't
    // deadlock.
    handlers = s.handlers;
  }
  for (auto& h : handlers)
    if (h.fn) h.fn();
  // Cleared after the steps, so whatever they record goes too.
  Journal::Clear();
  s.face = Face::Scripted;
}

void StandIns::Shutdown() {
  Dispatcher::Quiesce();
}

}  // namespace sdk
