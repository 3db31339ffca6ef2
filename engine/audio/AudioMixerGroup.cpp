/*
 * Stores a name and a weak link to the mixer, so a group does not keep its mixer alive.
 */
#include "engine/audio/AudioMixerGroup.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer)
    : name_(std::move(name)), mixer_(std::move(mixer)) {}

}  // namespace engine
