/*
 * Keeps the global volume and pause together with a list of the listeners constructed, all in one
 * state object that a reset handler returns to its defaults.
 */
#include "engine/audio/AudioListener.h"

#include <vector>

#include "engine/math/Mathf.h"
#include "engine/scene/FrameHooks.h"

namespace engine {
namespace {

struct State {
  float volume = 1.0f;
  bool pause = false;
  std::vector<Ref<AudioListener>> listeners;
};

// A function-local static is built on first use, so it is ready whenever the first caller arrives.
State& state() {
  static State s;
  return s;
}

void InstallReset() {
  FrameHooks::AddResetHandler("engine.audio.listener", [] { state() = State{}; });
}

}  // namespace

AudioListener::AudioListener() {
  InstallReset();
  // Drops references to destroyed listeners before adding this one, so the list does not grow with
  // dead entries.
  std::erase_if(state().listeners, [](const Ref<AudioListener>& l) { return !l; });
  state().listeners.emplace_back(this);
}

float AudioListener::volume() {
  return state().volume;
}

void AudioListener::SetVolume(float volume) {
  InstallReset();
  state().volume = Mathf::Clamp01(volume);
}

bool AudioListener::pause() {
  return state().pause;
}

void AudioListener::SetPause(bool pause) {
  InstallReset();
  state().pause = pause;
}

// Construction order decides between several enabled listeners.
AudioListener* AudioListener::Current() {
  for (const auto& l : state().listeners)
    if (l && l->isActiveAndEnabled()) return l.get();
  return nullptr;
}

}  // namespace engine
