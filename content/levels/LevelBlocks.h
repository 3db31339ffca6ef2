#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/Scripts/ZoneType.h"

namespace engine {
class AudioClip;
class GameObject;
class Transform;
}  // namespace engine

namespace Mirthwood::Essentials::Audio {
struct SoundEffector;
}

class ZoneTrigger;

// The blocks the level scenes are put together from, as the editor's prefabs would be.
namespace content::blocks {

// An objective zone's volume: a car fits in it with room to spare whichever way it turns.
inline constexpr engine::Vector3 kZoneSize{8.0f, 4.0f, 8.0f};

// A box drawn in `color`; `solid` gives it a static collider of the same size.
engine::GameObject& Block(const std::string& name, engine::Vector3 center, engine::Vector3 size,
                          engine::Color color, bool solid, engine::Transform* parent = nullptr,
                          engine::Quaternion rotation = engine::Quaternion::identity());

// The drivable slab: its top is the plane y = 0 over the area given (x and z of centre and size).
engine::GameObject& Ground(engine::Vector3 center, engine::Vector3 size);

// A trigger volume standing on the ground, carrying a tag of the tag system.
engine::GameObject& TaggedTrigger(const std::string& name, const std::string& tag,
                                  engine::Vector3 center, engine::Vector3 size,
                                  engine::Color color);

// A target: the visible flag the arrow points at, on the ground, facing `forward`.
engine::GameObject& TargetMarker(const std::string& name, engine::Vector3 position,
                                 engine::Vector3 forward);

// An objective zone under a marker: the marker is what shrinks away when the zone fires.
ZoneTrigger& AddZone(engine::GameObject& marker, ZoneType type);

// Makes a marker a challenge checkpoint: the car's trigger hides it, keeps it as the respawn
// point and moves the chain on.
void MakeCheckpoint(engine::GameObject& marker);

// A narrow kicker rising towards +z: taken with one side of the car it rolls the car over.
engine::GameObject& FlipRamp(const std::string& name, engine::Vector3 lowEnd, float length,
                             float width, float pitch);

// Roadside scenery on the scenery layer: drawn, not solid, with a trigger volume of its size so
// the cockpit camera can tell it is close and hide it.
engine::GameObject& Scenery(const std::string& name, engine::Vector3 center, engine::Vector3 size,
                            engine::Color color);

// A 3-D sound zone on the ground at `center`: its source plays `clip`, its detector switches it
// on while the player's car is inside, and its own mixer blends from the far snapshot to the
// near one as the car nears the centre.
engine::GameObject& SoundZone(const std::string& name, engine::Vector3 center,
                              const Mirthwood::Essentials::Audio::SoundEffector& effector,
                              std::shared_ptr<engine::AudioClip> clip);

// The challenge start gate: its banner unrolls as the level comes in, and when it is up the
// HUD shows the countdown and the countdown runs.
engine::GameObject& TimerStartGate(engine::Vector3 position);

// A handle a finger drags (the crane's, the water handle): a cube trigger `size` across on its
// own kinematic body on the cockpit's layer, so a press reaches it without it ever touching a
// vehicle's physics.
engine::GameObject& PressableHandle(const std::string& name, engine::Transform& parent, float size);

}  // namespace content::blocks
