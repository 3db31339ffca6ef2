/*
 * Keeps the first two tutorial steps in the preference store and registers the scene's tutorial as
 * the shared instance. The step accessors are static, so they work before or without a Tutorial
 * object.
 */
#include "game/Scripts/Tutorial.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/Scripts/PrefsManager.h"

// Only a stored 1 counts as done; any other number reads as not done.
bool Tutorial::FirstLevelDone() {
  return engine::PlayerPrefs::GetInt(PrefsManager::FIRSTLEVEL_DONE) == 1;
}

// Passing false writes 0 rather than deleting the key, so the step can be reopened.
void Tutorial::SetFirstLevelDone(bool value) {
  engine::PlayerPrefs::SetInt(PrefsManager::FIRSTLEVEL_DONE, value ? 1 : 0);
}

bool Tutorial::SecondLevelDone() {
  return engine::PlayerPrefs::GetInt(PrefsManager::SECONDLEVEL_DONE) == 1;
}

void Tutorial::SetSecondLevelDone(bool value) {
  engine::PlayerPrefs::SetInt(PrefsManager::SECONDLEVEL_DONE, value ? 1 : 0);
}

void Tutorial::Awake() {
  if (!Instance) Instance = this;
}

void Tutorial::AgainDialougeShow_OnTimer() {}

void Tutorial::StopDialougeShow_OnTimer() {}

void Tutorial::ShowDialogueBox() {}
