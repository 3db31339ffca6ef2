/*
 * Keeps one list of published axes, written through tokens and read by name. Publish adds an
 * entry, Set updates it and Unpublish removes it, while reads skip entries whose owner has died.
 * The frame hook and the reset handler are installed on the first Publish or OnUpdate call.
 */
#include "packages/touchaxis/AxisRegistry.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/FrameHooks.h"
#include "engine/ui/EventSystem.h"

namespace touchaxis {
namespace {

struct Entry {
  uint64_t token;
  std::string name;
  float value;
  std::shared_ptr<engine::Lifeline> owner;
};

struct State {
  std::vector<Entry> entries;
  engine::Event<> onUpdate;
};

// Never destroyed: axes may be dropped by components torn down at exit.
State& state() {
  static State* s = new State;
  return *s;
}

uint64_t nextToken = 0;  // never reset, so a token from before a reset never matches

bool Alive(const Entry& e) {
  return e.owner && e.owner->object;
}

}  // namespace

void AxisRegistry::EnsureInstalled() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // After the pointer events, so controls see this frame's drags when the event fires.
  engine::EventSystem::EnsureInstalled();
  engine::FrameHooks::Add(engine::FramePhase::Input, "touchaxis.update",
                          [] { state().onUpdate.Invoke(); });
  engine::FrameHooks::AddResetHandler("touchaxis", [] {
    // Tokens still held by axes match nothing after this, so IsLive answers false and Set has no
    // effect.
    state().entries.clear();
    state().onUpdate.RemoveAllListeners();
  });
}

float AxisRegistry::Get(const std::string& name) {
  // Values -0.8 and 0.5 under one name give -0.8; at equal distance from 0 the earlier entry
  // stays, as the comparison is strict.
  float best = 0.0f;
  for (const Entry& e : state().entries)
    if (e.name == name && Alive(e) && std::abs(e.value) > std::abs(best)) best = e.value;
  return best;
}

bool AxisRegistry::IsPublished(const std::string& name) {
  for (const Entry& e : state().entries)
    if (e.name == name && Alive(e)) return true;
  return false;
}

engine::Event<>& AxisRegistry::OnUpdate() {
  EnsureInstalled();
  return state().onUpdate;
}

uint64_t AxisRegistry::Publish(const std::string& name, const engine::Object& owner, float value) {
  EnsureInstalled();
  // Entries of destroyed owners are dropped here, so they do not pile up when nobody unpublished
  // them.
  std::erase_if(state().entries, [](const Entry& e) { return !Alive(e); });
  // Incremented before use, so the first token is 1 and 0 stays free for an unpublished Axis.
  state().entries.push_back({++nextToken, name, value, owner.lifeline()});
  return nextToken;
}

void AxisRegistry::Set(uint64_t token, float value) {
  for (Entry& e : state().entries)
    if (e.token == token) e.value = value;
}

void AxisRegistry::Unpublish(uint64_t token) {
  std::erase_if(state().entries, [token](const Entry& e) { return e.token == token; });
}

bool AxisRegistry::IsLive(uint64_t token) {
  for (const Entry& e : state().entries)
    if (e.token == token) return Alive(e);
  return false;
}

}  // namespace touchaxis
