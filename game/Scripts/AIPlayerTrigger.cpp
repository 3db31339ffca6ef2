/*
 * Keeps a list of the cars and walkers inside the trigger and pauses or resumes the AICharacter
 * above it accordingly. An enter adds a collider and pauses; an exit or the sweep in Update
 * removes it, and whichever empties the list lets the walker go on as the kind removed last
 * allows. Update also stops a walker that was set going while something is still inside.
 */
#include "game/Scripts/AIPlayerTrigger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Scripts/AICharacter.h"
#include "packages/splines/SplineFollower.h"

namespace {

using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::TagComponent;

constexpr std::size_t kUsualCrowd = 4;

bool Vanished(const engine::Ref<engine::Collider>& collider) {
  return !collider || !collider->isActiveAndEnabled();
}

}  // namespace

void AIPlayerTrigger::Start() {
  aiCharacter = GetComponentInParent<AICharacter>();
  inside_.reserve(kUsualCrowd);
}

AIPlayerTrigger::Blocker AIPlayerTrigger::KindOf(const engine::Collider& other) {
  const engine::GameObject& object = other.gameObject();
  if (object.CompareTag("Player")) return Blocker::PlayerCar;
  if (object.CompareTag("AI_Car")) return Blocker::Other;
  const auto* tag = object.GetComponent<TagComponent>();
  return tag && tag->IsTag(AllTags::CharacterAI) ? Blocker::Other : Blocker::None;
}

void AIPlayerTrigger::OnTriggerEnter(engine::Collider& other) {
  const Blocker kind = KindOf(other);
  if (kind == Blocker::None || !aiCharacter) return;
  // Each collider is listed once even if its enter is reported again, so a single exit is enough
  // to remove it.
  const bool known = std::any_of(inside_.begin(), inside_.end(),
                                 [&](const Inside& entry) { return entry.collider == &other; });
  if (!known) inside_.push_back({engine::Ref<engine::Collider>(&other), kind});
  aiCharacter->PauseMovement();
}

void AIPlayerTrigger::OnTriggerExit(engine::Collider& other) {
  const auto entry = std::find_if(inside_.begin(), inside_.end(),
                                  [&](const Inside& inside) { return inside.collider == &other; });
  if (entry == inside_.end()) return;
  // Copied first, because the erase invalidates the iterator.
  const Blocker kind = entry->kind;
  inside_.erase(entry);
  // If a car and a walker are inside, the one that leaves last decides: the player's car brings
  // the 5 s wait, the other walker an immediate start.
  if (inside_.empty()) Cleared(kind);
}

void AIPlayerTrigger::Update() {
  if (inside_.empty()) return;
  DropVanished();
  if (inside_.empty() || !aiCharacter) return;
  // Something else set the walker going (the crossing's start) while its way is blocked.
  const auto& follower = aiCharacter->splineFollower;
  if (follower && follower->follow) aiCharacter->PauseMovement();
}

void AIPlayerTrigger::DropVanished() {
  Blocker last = Blocker::None;
  // When several vanish in the same frame, the one that entered latest sets the kind.
  for (const Inside& entry : inside_)
    if (Vanished(entry.collider)) last = entry.kind;
  if (last == Blocker::None) return;
  std::erase_if(inside_, [](const Inside& entry) { return Vanished(entry.collider); });
  if (inside_.empty()) Cleared(last);
}

void AIPlayerTrigger::OnDisable() {
  // The engine forgets the pairs of a hidden trigger; whatever is still inside enters anew.
  inside_.clear();
}

void AIPlayerTrigger::Cleared(Blocker last) {
  if (!aiCharacter) return;
  if (last == Blocker::PlayerCar)
    aiCharacter->ResumeMovement();
  else
    aiCharacter->ResumeMovement_Fast();
}
