/*
 * Start sets the "IsWalk" animator bool on the listed figures by its hash, skipping empty entries.
 */
#include "game/Scripts/WalkingCharacters.h"

#include "engine/animation/Animator.h"

void WalkingCharacters::Awake() {
  if (!Instance) Instance = this;
}

void WalkingCharacters::Start() {
  isWalk = engine::Animator::StringToHash("IsWalk");
  for (const auto& character : characterWalk_On)
    if (character) character->SetBool(isWalk, true);
}
