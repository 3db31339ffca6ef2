/*
 * Keeps playback in step with game time without a mixing thread. Sync adds the time passed since
 * stamp_ to the clip and the one-shots; it runs from a frame hook for each live source, and again
 * inside the calls that read or change playback state. A second Sync at the same game time adds
 * nothing, so queries between frames are exact and repeatable. Code that changes playing_, paused_
 * or position_ calls Sync first, so the elapsed time is counted under the old state.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/scene/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Frame times add up in doubles; a clip that ends exactly on a frame must end on it.
constexpr double kEndSlack = 1e-9;

std::vector<Ref<AudioSource>>& sources() {
  static std::vector<Ref<AudioSource>> s;
  return s;
}

double Now() {
  return Time::State().time;
}

}  // namespace

AudioSource::AudioSource() : stamp_(Now()) {
  FrameHooks::Add(FramePhase::Tweens, "engine.audio", [] { AdvanceAll(); });
  FrameHooks::AddResetHandler("engine.audio", [] { sources().clear(); });
  sources().emplace_back(this);
}

void AudioSource::AdvanceAll() {
  auto& list = sources();
  // Refs to destroyed sources test empty and must go before the loop below dereferences the rest.
  std::erase_if(list, [](const Ref<AudioSource>& s) { return !s; });
  for (const auto& s : list) s->Sync();
}

void AudioSource::Sync() const {
  const double now = Now();
  const double dt = now - stamp_;
  // Moved even when the step is then dropped, or held time would be added later. Paused at 2 s and
  // resumed at 5 s, UnPause's own Sync discards those 3 s.
  stamp_ = now;
  if (dt <= 0.0 || paused_) return;
  if (AudioListener::pause() && !ignoreListenerPause) return;
  const double advance = dt * std::max(0.0f, pitch);

  if (playing_) {
    if (!clip) {
      playing_ = false;
      position_ = 0.0;
    } else {
      const double length = clip->length();
      position_ += advance;
      if (loop) {
        // Keeps the overshoot, so loops do not drift: length 2, position 1.9 plus 0.3 gives 0.2. A
        // zero length is left out because fmod by 0 yields NaN.
        if (length > 0.0) position_ = std::fmod(position_, length);
      } else if (position_ + kEndSlack >= length) {
        playing_ = false;
        position_ = 0.0;
      }
    }
  }
  for (auto& shot : oneShots_) shot.time += advance;
  std::erase_if(oneShots_, [](const OneShot& shot) {
    return shot.time + kEndSlack >= static_cast<double>(shot.clip->length());
  });
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Debug::LogWarning(std::string("AudioSource: cannot ") + what + " on a disabled audio source",
                    this);
  return false;
}

// Leaves the state alone when there is no clip. Otherwise it also lifts a pause, which lets held
// one-shots sound again.
void AudioSource::StartClip() {
  Sync();
  if (!clip) {
    Debug::LogWarning("AudioSource on '" + gameObject().name() + "': no clip to play", this);
    return;
  }
  playing_ = true;
  paused_ = false;
  position_ = 0.0;
}

void AudioSource::Play() {
  if (CanPlay("play")) StartClip();
}

void AudioSource::Stop() {
  Sync();
  playing_ = false;
  paused_ = false;
  position_ = 0.0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  Sync();
  paused_ = true;
}

void AudioSource::UnPause() {
  Sync();
  paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  if (!CanPlay("play a one-shot")) return;
  if (!shot) {
    Debug::LogWarning("AudioSource on '" + gameObject().name() + "': PlayOneShot with no clip",
                      this);
    return;
  }
  Sync();
  // An empty clip would count as sounding until game time next moved, since Sync returns early on
  // a zero step.
  if (shot->length() <= 0.0f) return;
  oneShots_.push_back({std::move(shot), volumeScale, 0.0});
}

bool AudioSource::isPlaying() const {
  Sync();
  return !paused_ && (playing_ || !oneShots_.empty());
}

float AudioSource::audibleVolume() const {
  if (mute) return 0.0f;
  // NaN would pass through clamp, so any non-finite volume, infinity included, is silent.
  const float own = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  const float group = outputAudioMixerGroup ? outputAudioMixerGroup->gain() : 1.0f;
  return own * group * AudioListener::volume();
}

float AudioSource::time() const {
  Sync();
  return static_cast<float>(position_);
}

void AudioSource::SetTime(float seconds) {
  Sync();
  const float length = clip ? clip->length() : 0.0f;
  position_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
}

// Refers to the live list; a later Sync may erase entries from it.
const std::vector<AudioSource::OneShot>& AudioSource::oneShots() const {
  Sync();
  return oneShots_;
}

void AudioSource::OnEnable() {
  stamp_ = Now();
  // Runs at every enable, not just the first. Testing the clip here avoids StartClip's warning.
  if (playOnAwake && clip) StartClip();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine
