/*
 * Creates the game objects a level is put together from, with small private helpers that add one
 * renderer, box, sphere or tag and public functions that combine them. Sizes go into the colliders
 * and drawing bounds while the transform's scale is left alone, so a child keeps its own
 * measurements. A marker has to exist before AddZone or MakeCheckpoint can fit it with a trigger
 * volume. The sound zone and the start gate also do work after they are built, through listeners
 * on the player detector and on the banner's tween. The one state kept between calls is the table
 * of tags.
 */
#include "content/levels/LevelBlocks.h"

#include <map>
#include <memory>

#include "content/Content.h"
#include "content/levels/SoundZoneFeed.h"
#include "content/tables/SoundMixers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Essentials/Audio System/Scripts/Audios/SnapshotBlend.h"
#include "game/Essentials/Audio System/Scripts/Main/PlayerDetector.h"
#include "game/Essentials/Audio System/Scripts/SoundEffector.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/Tag.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/Timer.h"
#include "game/Scripts/ZoneTrigger.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TweenComponent.h"

namespace content::blocks {

namespace {

using engine::Color;
using engine::Vector3;
using Mirthwood::Essentials::Audio::PlayerDetector;
using Mirthwood::Essentials::Audio::SnapshotBlend;
using Mirthwood::Essentials::Audio::SoundEffector;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::Tag;
using Mirthwood::Essentials::TagSystem::TagComponent;

const Color kFlagColor{1.0f, 0.8f, 0.1f, 1.0f};
const Color kCheckpointColor{0.2f, 0.9f, 0.4f, 1.0f};
const Color kGateColor{0.9f, 0.9f, 0.95f, 1.0f};
const Color kRampColor{0.55f, 0.4f, 0.25f, 1.0f};
constexpr float kRampThickness = 0.4f;
// The banner takes this long to unroll; the countdown starts when it is up.
constexpr float kBannerTime = 1.0f;
// A sound zone's blend takes this long to follow the car.
constexpr float kZoneTransition = 0.5f;

// One tag asset per name, shared by every object that carries it, as in the editor.
std::shared_ptr<Tag> TagAsset(const std::string& name) {
  // Looking up a new name inserts an empty pointer, which the next lines fill; later calls with
  // that name get the same asset. The table holds its share of each tag until the program ends, so
  // tags outlive the level that first asked for them.
  static std::map<std::string, std::shared_ptr<Tag>> assets;
  auto& asset = assets[name];
  if (!asset) asset = Tag::Create(name);
  return asset;
}

std::shared_ptr<engine::Material> Paint(const std::string& name, Color color) {
  return engine::Material::Create(name, color);
}

void Draw(engine::GameObject& object, engine::Bounds localBounds, const std::string& material,
          Color color) {
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.localBounds = localBounds;
  renderer.sharedMaterial = Paint(material, color);
}

engine::BoxCollider& Box(engine::GameObject& object, Vector3 center, Vector3 size) {
  auto& collider = object.AddComponent<engine::BoxCollider>();
  collider.SetCenter(center);
  collider.SetSize(size);
  return collider;
}

void AddTag(engine::GameObject& object, const std::string& tag) {
  object.AddComponent<TagComponent>().Tag = TagAsset(tag);
}

// The volume of a zone or checkpoint, standing on its marker's foot.
constexpr Vector3 ZoneCentre() {
  // The centre is raised by half the height: with a height of 4 the volume runs from y = 0 to y =
  // 4 above the marker's origin.
  return {0.0f, kZoneSize.y * 0.5f, 0.0f};
}

}  // namespace

// Centre and rotation are local to the parent, or world values when there is none. The name also
// serves as the material's name. Without `solid` the block gets no collider at all, which lets
// Scenery add its own trigger.
engine::GameObject& Block(const std::string& name, Vector3 center, Vector3 size, Color color,
                          bool solid, engine::Transform* parent, engine::Quaternion rotation) {
  auto& block = engine::GameObject::Create(name, parent);
  block.transform().SetLocalPosition(center);
  block.transform().SetLocalRotation(rotation);
  Draw(block, engine::Bounds(Vector3::zero(), size), name, color);
  if (solid) Box(block, Vector3::zero(), size);
  return block;
}

engine::GameObject& Ground(Vector3 center, Vector3 size) {
  auto& ground = engine::GameObject::Create("Ground");
  // The given height of the centre is ignored. A slab 1 m thick is centred at y = -0.5, which puts
  // its top exactly at y = 0. The object itself stays at the origin and only the box and the
  // drawing are offset.
  const Vector3 slabCentre{center.x, -size.y * 0.5f, center.z};
  Box(ground, slabCentre, size);
  Draw(ground, engine::Bounds(slabCentre, size), "Asphalt", {0.3f, 0.3f, 0.32f, 1.0f});
  return ground;
}

engine::GameObject& TaggedTrigger(const std::string& name, const std::string& tag, Vector3 center,
                                  Vector3 size, Color color) {
  auto& trigger = engine::GameObject::Create(name);
  // The position is the middle of the volume, not its foot: a trigger 3 m high needs y = 1.5 to
  // stand on the ground.
  trigger.transform().SetPosition(center);
  Box(trigger, Vector3::zero(), size).SetIsTrigger(true);
  Draw(trigger, engine::Bounds(Vector3::zero(), size), name, color);
  AddTag(trigger, tag);
  return trigger;
}

engine::GameObject& TargetMarker(const std::string& name, Vector3 position, Vector3 forward) {
  auto& marker = engine::GameObject::Create(name);
  marker.transform().SetPosition(position);
  // Height is dropped so that the banner stays upright on any heading. A heading with no
  // horizontal part gives no direction to look in, so the marker then keeps its default rotation.
  const Vector3 flat{forward.x, 0.0f, forward.z};
  if (flat.sqrMagnitude() > 0.0f)
    marker.transform().SetRotation(engine::Quaternion::LookRotation(flat));
  // A banner over the lane: the car drives under it, so it never hides the road ahead.
  Draw(marker, engine::Bounds({0.0f, 4.5f, 0.0f}, {6.0f, 1.0f, 0.2f}), "TargetMarker", kFlagColor);
  return marker;
}

ZoneTrigger& AddZone(engine::GameObject& marker, ZoneType type) {
  // The volume is a child at the marker's origin, so it moves and turns with the marker, and a
  // marker set inactive takes its zone out of play too.
  auto& volume = engine::GameObject::Create(marker.name() + "Zone", &marker.transform());
  Box(volume, ZoneCentre(), kZoneSize).SetIsTrigger(true);
  auto& zone = volume.AddComponent<ZoneTrigger>();
  zone.zoneType = type;
  return zone;
}

// Unlike AddZone, this puts the trigger and the tag on the marker itself, so whatever the car
// touches is the marker and no parent has to be looked up.
void MakeCheckpoint(engine::GameObject& marker) {
  Box(marker, ZoneCentre(), kZoneSize).SetIsTrigger(true);
  AddTag(marker, AllTags::TimeLevel_Location);
  // The flag gets a new material and the old one is not recoloured; a marker without a renderer
  // simply keeps no flag.
  if (auto* flag = marker.GetComponent<engine::MeshRenderer>())
    flag->sharedMaterial = Paint("Checkpoint", kCheckpointColor);
}

engine::GameObject& FlipRamp(const std::string& name, Vector3 lowEnd, float length, float width,
                             float pitch) {
  // Nose up: the engine turns +z downwards for a positive angle about x.
  const engine::Quaternion rotation = engine::Quaternion::Euler(-pitch, 0.0f, 0.0f);
  // Placed so that the top face's low edge lies on the ground at lowEnd.
  const Vector3 lowEdge{0.0f, kRampThickness * 0.5f, -length * 0.5f};
  // Turning the low edge's offset and subtracting it from lowEnd gives the centre. For a length of
  // 8 and a pitch of 24 degrees, the offset (0, 0.2, -4) turns into about (0, -1.44, -3.74), so
  // the centre lies 1.44 m above and 3.74 m beyond lowEnd.
  const Vector3 centre = lowEnd - rotation * lowEdge;
  return Block(name, centre, {width, kRampThickness, length}, kRampColor, true, nullptr, rotation);
}

engine::GameObject& Scenery(const std::string& name, Vector3 center, Vector3 size, Color color) {
  // Passing false matters: a solid block would keep its static collider beside the trigger added
  // next, and cars would hit the scenery.
  auto& prop = Block(name, center, size, color, false);
  Box(prop, Vector3::zero(), size).SetIsTrigger(true);
  prop.SetLayer(kSceneryLayer);
  return prop;
}

namespace {

engine::SphereCollider& Sphere(engine::GameObject& object, float radius) {
  auto& sphere = object.AddComponent<engine::SphereCollider>();
  sphere.SetIsTrigger(true);
  sphere.SetRadius(radius);
  return sphere;
}

// A zone's big spheres must never take a tap meant for the cockpit's 3-D buttons.
void KeepOutOfTaps(engine::GameObject& object) {
  object.SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
}

}  // namespace

engine::GameObject& SoundZone(const std::string& name, Vector3 center,
                              const SoundEffector& effector,
                              std::shared_ptr<engine::AudioClip> clip) {
  const ZoneMixer mixer = MakeZoneMixer(name);
  auto& root = engine::GameObject::Create(name);
  root.transform().SetPosition(center);
  KeepOutOfTaps(root);
  auto& sphere = Sphere(root, effector.AudioEffectRange);
  auto& source = root.AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  // Silent until the detector switches the zone's sound on.
  source.mute = true;
  source.spatialBlend = 1.0f;
  source.outputAudioMixerGroup = mixer.group;

  auto& detectorObject = engine::GameObject::Create(name + "Detector", &root.transform());
  // The layer is set on this object as well as on the root, since each carries a sphere of its
  // own.
  KeepOutOfTaps(detectorObject);
  auto& detector = detectorObject.AddComponent<PlayerDetector>();
  detector.m_SphereCollider = &Sphere(detectorObject, effector.PlayerDetectionRange);

  auto& zone = root.AddComponent<SnapshotBlend>();
  zone.playerDetector = &detector;
  zone.audioMixer = mixer.mixer;
  zone.transitionDuration = kZoneTransition;
  zone.m_sphereCollider = &sphere;
  zone.m_audioSource = &source;
  zone.snapshots = mixer.snapshots;
  // These ranges repeat the radii given to the two spheres above; change one and the other must
  // follow, or the blend and the triggers will disagree.
  zone.SetEffectRange(effector.AudioEffectRange);
  zone.SetDetectionRange(effector.PlayerDetectionRange);
  zone.SetAllowAudioDelay(effector.AllowAudioDelay);
  zone.SetAudioDelay(effector.Delay);
  zone.SetAudioClip(std::move(clip));

  auto& feed = root.AddComponent<SoundZoneFeed>();
  feed.zone = &zone;
  // The listeners hold a Ref and test it before use, so an event that comes after the feed is gone
  // does nothing.
  engine::Ref<SoundZoneFeed> ref(&feed);
  detector.OnPlayerEnter.AddListener(feed, [ref] {
    if (ref) ref->PlayerEntered();
  });
  detector.OnPlayerExit.AddListener(feed, [ref] {
    if (ref) ref->PlayerLeft();
  });
  return root;
}

engine::GameObject& TimerStartGate(Vector3 position) {
  auto& gate = engine::GameObject::Create("StartGate");
  gate.transform().SetPosition(position);
  // Post centres at 7 m to either side, each 0.4 m wide, leave 13.6 m clear between them. The
  // posts are solid; the banner, whose lower edge hangs at 4.4 m, is not.
  Block("GatePostLeft", {-7.0f, 2.5f, 0.0f}, {0.4f, 5.0f, 0.4f}, kGateColor, true,
        &gate.transform());
  Block("GatePostRight", {7.0f, 2.5f, 0.0f}, {0.4f, 5.0f, 0.4f}, kGateColor, true,
        &gate.transform());
  auto& banner = Block("Banner", {0.0f, 5.0f, 0.0f}, {14.0f, 1.2f, 0.2f}, {0.9f, 0.2f, 0.2f, 1.0f},
                       false, &gate.transform());
  auto& unroll = banner.AddComponent<tween::TweenComponent>();
  unroll.kind = tween::TweenComponent::Kind::Scale;
  unroll.useFrom = true;
  // Only the height grows, from nothing to full size, and it does so about the banner's middle
  // because the block is drawn centred on its origin. OutBack runs slightly past full height
  // before settling.
  unroll.from = {1.0f, 0.0f, 1.0f};
  unroll.to = {1.0f, 1.0f, 1.0f};
  unroll.duration = kBannerTime;
  unroll.ease = tween::Ease::OutBack;
  // The countdown belongs to "GamePlay"; the level reaches it through the locator.
  unroll.onComplete.AddListener(banner, [] {
    // The timer is looked up when the banner has finished, not when the gate is built, so the
    // gameplay scene's objects need not exist earlier. If either the locator or its timer is
    // absent, the level goes on without a countdown.
    Timer* timer = Refrence::Instance ? Refrence::Instance->Timer.get() : nullptr;
    if (!timer) {
      engine::Debug::LogWarning("StartGate: no Timer in the gameplay scene, no countdown");
      return;
    }
    timer->ShowTimer();
    timer->StartTimer();
  });
  return gate;
}

engine::GameObject& PressableHandle(const std::string& name, engine::Transform& parent,
                                    float size) {
  auto& handle = engine::GameObject::Create(name, &parent);
  handle.SetLayer(kCockpitLayer);
  // A body of its own keeps the trigger from being counted as part of a body further up the
  // hierarchy. Being kinematic, it goes where its transform is put and is not pushed by forces.
  auto& grip = handle.AddComponent<engine::Rigidbody>();
  grip.SetIsKinematic(true);
  grip.SetUseGravity(false);
  // The cube is centred on the handle, so a size of 0.4 reaches 0.2 to each side. Nothing is drawn
  // here; a visible shape is up to the caller.
  auto& reach = handle.AddComponent<engine::BoxCollider>();
  reach.SetSize({size, size, size});
  reach.SetIsTrigger(true);
  return handle;
}

}  // namespace content::blocks
