#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioMixer;
class AudioMixerGroup;
class AudioMixerSnapshot;
class GameObject;
}  // namespace engine

namespace content {

// A sound zone's own mixer: the zone's source sends to its "Zone" group, which the "Near"
// snapshot leaves at full volume and the "Far" one (in force at the start) turns down.
struct ZoneMixer {
  std::shared_ptr<engine::AudioMixer> mixer;
  std::shared_ptr<engine::AudioMixerGroup> group;
  // [0] near, [1] far, as the zone blends them.
  std::vector<std::shared_ptr<engine::AudioMixerSnapshot>> snapshots;
};
ZoneMixer MakeZoneMixer(const std::string& name);

inline constexpr float kZoneFarDecibels = -20.0f;

// The game's mixer with its default, hit, paused and unpaused snapshots, and the manager that
// moves between them, on the persistent object. Nothing calls the manager yet.
void AddAudioMixerManager(engine::GameObject& services);

}  // namespace content
