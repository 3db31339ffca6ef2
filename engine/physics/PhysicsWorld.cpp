/*
 * Keeps a Bullet dynamics world in step with the game's colliders, rigidbodies and joints, each of
 * which has a slot holding its Bullet objects and what was last seen of its transforms.
 * RunFixedStep drives it: SyncIn carries game-side changes into Bullet, Step simulates, writes
 * poses back and reports contacts, and hooks run before and after. A solid collider under a body
 * becomes a child of that body's compound; a trigger or a collider without a body gets its own
 * collision object. Slots and Bullet point at each other by raw pointer, so things leave Bullet
 * before their slot is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btQuickprof.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactReporter.h"
#include "engine/physics/DbvtBroadphase.h"
#include "engine/physics/Joint.h"
#include "engine/physics/NearPhase.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// What a collision object's user pointer holds.
enum UserKind { kBodyObject = 1, kColliderObject = 2 };

// Queries and collision objects keep these so the filter callback decides alone.
constexpr int kGroup = 1;
constexpr int kMask = -1;
// Bodies below these speeds for two seconds may sleep; woken by contacts, forces and writes.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Given to both kinds of collision object made here. Bullet's stock rule multiplies the two
// frictions of a contact, so two such surfaces meet with 0.6 * 0.6 = 0.36.
constexpr float kFriction = 0.6f;

// Bullet refreshes the bounds of every object each step. Colliders without a body of their own
// refresh theirs whenever their transforms move, so the step passes them by.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Whatever moves a collider's own object must refresh its bounds itself, as PoseOwnObject does,
  // or the broadphase goes on using the old ones.
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      if (object->getUserIndex() == kColliderObject) continue;
      // Bullet starts with m_forceUpdateAllAabbs on, so sleeping bodies are refreshed too unless
      // that flag is switched off.
      if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
    }
  }
};

// The contact and algorithm pools hold nothing of a world once it is gone, so every world of
// the run shares one set instead of building megabytes of them at each scene load. Never freed:
// a world may outlive it at exit otherwise.
btDefaultCollisionConfiguration& SharedConfig() {
  static auto* config = new btDefaultCollisionConfiguration();
  return *config;
}

// Bullet times every stage of its step for a profiler nobody here reads.
void NoProfileZone(const char*) {}
void NoProfileZoneEnd() {}

// Empty until Get makes a world, and emptied again by the reset handler, so a pointer taken from
// it must not be kept across a reset.
std::unique_ptr<PhysicsWorld>& Instance() {
  static std::unique_ptr<PhysicsWorld> world;
  return world;
}

// Compares the recorded links with the transforms from start up to, but not including, stop; a
// null stop means up to the root. A change is a different transform, a different count or a
// different length.
bool ChainChanged(const std::vector<ChainLink>& chain, const Transform& start,
                  const Transform* stop) {
  size_t i = 0;
  for (const Transform* t = &start; t && t != stop; t = t->parent(), ++i)
    if (i >= chain.size() || chain[i].transform != t || chain[i].changes != t->changeCount())
      return true;
  // Catches a chain that got shorter: with two links recorded and a walk that matches the first
  // and then ends, i is 1 and the size is 2.
  return i != chain.size();
}

// The order is start first, then its ancestors, which is the order ChainChanged and RecaptureChain
// compare in.
void CaptureChain(std::vector<ChainLink>& chain, const Transform& start, const Transform* stop) {
  chain.clear();
  for (const Transform* t = &start; t && t != stop; t = t->parent())
    chain.push_back({t, t->changeCount()});
}

// ChainChanged and, when it is, CaptureChain, in one walk.
bool RecaptureChain(std::vector<ChainLink>& chain, const Transform& start, const Transform* stop) {
  // There is no early return at the first difference, as the links above it must be brought up to
  // date as well.
  bool changed = false;
  size_t i = 0;
  for (const Transform* t = &start; t && t != stop; t = t->parent(), ++i) {
    const ChainLink link{t, t->changeCount()};
    if (i == chain.size()) {
      chain.push_back(link);
      changed = true;
    } else if (chain[i].transform != link.transform || chain[i].changes != link.changes) {
      chain[i] = link;
      changed = true;
    }
  }
  if (i == chain.size()) return changed;
  // The walk ended before the record did, so the links left over belong to ancestors that are no
  // longer on the chain; losing them is a change in itself.
  chain.resize(i);
  return true;
}

// A shift without a turn. Bullet's basis from the identity quaternion is the identity matrix bit
// for bit (1 and +0 throughout), so it is taken as it stands rather than worked out each time.
btTransform Shift(Vector3 offset) {
  return btTransform(btMatrix3x3::getIdentity(), ToBt(offset));
}

// The pose of a body's centre of mass, from its object's pose.
btTransform MassFrame(Vector3 position, Quaternion rotation, Vector3 centerOfMass) {
  // The turn is the object's own; the offset is turned with it. An unturned object at (5, 0, 0)
  // with its centre at (0, 1, 0) gives a frame at (5, 1, 0).
  return ToBt(position, rotation) * Shift(centerOfMass);
}

// The inverse of MassFrame, and right only with the same centre of mass the frame was made with.
// The rotation is normalised so that rounding does not build up over many round trips.
void ObjectPose(const btTransform& massFrame, Vector3 centerOfMass, Vector3& position,
                Quaternion& rotation) {
  const btTransform t = massFrame * Shift(-centerOfMass);
  position = FromBt(t.getOrigin());
  rotation = FromBt(t.getRotation()).normalized();
}

// No transform on its chain has moved and no layer has changed since it was last looked at.
bool Quiet(const ColliderSlot& slot) {
  // A quietSince of 0 marks a collider not yet looked at. The comparison is strict because a move
  // in the epoch of the last look may have come after it: with quietSince 8, a transform last
  // moved in epoch 7 is quiet and one moved in epoch 8 is not.
  return slot.layerChanges == GameObject::layerChanges() && slot.quietSince != 0 &&
         slot.transform->movedEpoch() < slot.quietSince;
}

// Sorting by id keeps the slot lists in an order that depends neither on addresses nor on how the
// maps are walked.
template <class Slot>
bool ById(const Slot* a, const Slot* b) {
  return a->id < b->id;
}

void RunHooks(Physics::StepStage stage) {
  // By index, each hook copied before it runs: a hook may add hooks.
  auto& hooks = PhysicsWorld::Settings().hooks;
  // The size is read again each turn, so a hook appended for this same stage by a running hook
  // still runs in this pass.
  for (size_t i = 0; i < hooks.size(); ++i) {
    if (hooks[i].stage != stage || !hooks[i].fn) continue;
    // Without the copy, a list that grew during the call could move or free the function being
    // run.
    const std::function<void()> fn = hooks[i].fn;
    fn();
  }
}

}  // namespace

// Layers outside the range fall back to 0, so the result can index a layer table or shift a mask:
// both -1 and kLayerCount give 0.
int PhysicsWorld::ValidLayer(int layer) {
  return layer >= 0 && layer < Physics::kLayerCount ? layer : 0;
}

// Held apart from the world, so settings can be made before a world exists and are not lost with
// it; the reset handler is what puts them back to their defaults.
PhysicsSettings& PhysicsWorld::Settings() {
  static PhysicsSettings settings;
  return settings;
}

// The flag is never cleared, so the step and the reset handler are registered once per run,
// however often Get is called.
void PhysicsWorld::InstallFrameHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  FrameHooks::Add(FramePhase::PhysicsStep, "engine.physics", [] { RunFixedStep(); });
  // A reset destroys the world, whose destructor detaches the components still registered, and
  // then drops the settings, the step hooks among them.
  FrameHooks::AddResetHandler("engine.physics", [] {
    Instance().reset();
    Settings() = PhysicsSettings{};
  });
}

PhysicsWorld& PhysicsWorld::Get() {
  InstallFrameHooks();
  auto& world = Instance();
  if (!world) world = std::make_unique<PhysicsWorld>();
  return *world;
}

// Gives null instead of making a world, which lets the fixed step pass without cost when nothing
// has used physics.
PhysicsWorld* PhysicsWorld::IfExists() {
  return Instance().get();
}

// The Bullet world keeps raw pointers to the dispatcher, broadphase and solver. Members are built
// in the order of their declaration and destroyed in reverse, so these three must stay declared
// before world_.
PhysicsWorld::PhysicsWorld()
    : filter_(std::make_unique<PairFilter>()),
      config_(SharedConfig()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(&config_)),
      broadphase_(std::make_unique<DbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                         &config_)),
      contacts_(std::make_unique<ContactReporter>()) {
  dispatcher_->setNearCallback(NearPhase);
  // Bullet holds these two functions in globals, so they apply to the whole process and setting
  // them again for a later world changes nothing.
  btSetCustomEnterProfileZoneFunc(NoProfileZone);
  btSetCustomLeaveProfileZoneFunc(NoProfileZoneEnd);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // What was applied is remembered so that SyncIn can tell when the settings have changed since.
  appliedGravity_ = Settings().gravity;
  world_->setGravity(ToBt(appliedGravity_));
  appliedLayerRevision_ = Settings().layerRevision;
}

// Joints go first because their constraints refer to the rigid bodies. Each component's slot
// pointer is cleared so that none is left pointing into the slots freed at the end.
PhysicsWorld::~PhysicsWorld() {
  for (auto& [id, j] : joints_) {
    DropJoint(*j);
    j->joint->slot_ = nullptr;
  }
  for (auto& [id, c] : colliders_) {
    if (c->inWorld) world_->removeCollisionObject(c->object.get());
    c->collider->slot_ = nullptr;
  }
  for (auto& [id, b] : bodies_) {
    // The velocities go back to the component, where AddBody reads them if it is registered with a
    // world again.
    b->rigidbody->velocity_ = FromBt(b->body->getLinearVelocity());
    b->rigidbody->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    world_->removeRigidBody(b->body.get());
    b->rigidbody->slot_ = nullptr;
  }
  joints_.clear();
  colliderOrder_.clear();
  colliders_.clear();
  bodyOrder_.clear();
  bodies_.clear();
}

// ---- Colliders ----

BodySlot* PhysicsWorld::BodyOf(const btCollisionObject* object) {
  // The user index tells which kind of slot the user pointer holds, so it must be read before the
  // cast. The result is null for a collider that has no body; a trigger under a body does report
  // that body.
  if (!object) return nullptr;
  if (object->getUserIndex() == kBodyObject)
    return static_cast<BodySlot*>(object->getUserPointer());
  if (object->getUserIndex() == kColliderObject)
    return static_cast<ColliderSlot*>(object->getUserPointer())->body;
  return nullptr;
}

// Null for a rigidbody that is not registered with a world.
const BodySlot* PhysicsWorld::SlotOf(const Rigidbody& rigidbody) {
  return rigidbody.slot_;
}

// Reads the layer cached in the slot, which the sync keeps up to date, not the one on the game
// object. The object must not be null; one that carries neither kind counts as layer 0.
int PhysicsWorld::LayerOf(const btCollisionObject* object) {
  if (object->getUserIndex() == kBodyObject)
    return static_cast<BodySlot*>(object->getUserPointer())->layer;
  if (object->getUserIndex() == kColliderObject)
    return static_cast<ColliderSlot*>(object->getUserPointer())->layer;
  return 0;
}

// Turns an object and a child index into a collider. An index of -1 stands for the object as a
// whole, so it names no collider for a body that uses its compound.
ColliderSlot* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
  if (!object) return nullptr;
  if (object->getUserIndex() == kColliderObject)
    return static_cast<ColliderSlot*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  const auto* body = static_cast<BodySlot*>(object->getUserPointer());
  // Bullet sees the lone child's own shape here and has no child index to give, so the index is
  // ignored.
  if (body->direct) return body->children.empty() ? nullptr : body->children[0];
  if (childIndex < 0 || childIndex >= body->compound->getNumChildShapes()) return nullptr;
  return static_cast<ColliderSlot*>(body->compound->getChildShape(childIndex)->getUserPointer());
}

// The nearest registered rigidbody on the object itself or above it wins; one that has no slot is
// passed over and the climb goes on.
BodySlot* PhysicsWorld::FindBodyFor(const Collider& collider) const {
  for (const GameObject* go = &collider.gameObject(); go; go = go->parentObject())
    if (Rigidbody* rb = go->GetComponent<Rigidbody>())
      if (rb->slot_) return rb->slot_;
  return nullptr;
}

// The climb is repeated only when the hierarchy version has moved on. Bodies that come or go
// without such a change are handled by ResolveAttachments, and the caller has to store the result
// in the slot.
BodySlot* PhysicsWorld::BodyFor(ColliderSlot& slot) const {
  const uint64_t hierarchy = World::Get().hierarchyVersion();
  if (slot.bodyHierarchy == hierarchy) return slot.body;
  slot.bodyHierarchy = hierarchy;
  return FindBodyFor(*slot.collider);
}

// A collider already registered is left as it is. The body is looked up before Place, which
// decides by it between a compound child and an object of its own.
void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &collider;
  slot->transform = &collider.transform();
  slot->id = collider.GetInstanceID();
  slot->layer = collider.gameObject().layer();
  slot->trigger = collider.isTrigger();
  slot->body = FindBodyFor(collider);
  collider.slot_ = slot.get();
  ++collider.registration_;
  ColliderSlot& s = *slot;
  colliderOrder_.insert(
      std::upper_bound(colliderOrder_.begin(), colliderOrder_.end(), &s, ById<ColliderSlot>), &s);
  // The slot lives on the heap, so the reference and the raw pointers taken above stay good when
  // its owner moves into the map.
  colliders_[s.id] = std::move(slot);
  BuildShape(s);
  Place(s);
}

// Unplace has to come before the erase, as the compound or the Bullet world still holds raw
// pointers to the slot's shape or object.
void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderSlot* slot = collider.slot_;
  if (!slot) return;
  contacts_->Forget(slot->id);
  Unplace(*slot);
  collider.slot_ = nullptr;
  std::erase(colliderOrder_, slot);
  colliders_.erase(slot->id);
}

// The old shape must be out of Bullet before BuildShape replaces it. Going through Place again
// also lets a changed trigger flag move the collider between the compound and its own object.
void PhysicsWorld::RefreshCollider(Collider& collider) {
  ColliderSlot* slot = collider.slot_;
  if (!slot) return;
  Unplace(*slot);
  slot->trigger = collider.isTrigger();
  BuildShape(*slot);
  Place(*slot);
}

// Geometry and scale are kept as used, so SyncStirred can see a later change of scale. The shape
// may come out null, in which case Place leaves the collider out. It must not be in use when this
// is called.
void PhysicsWorld::BuildShape(ColliderSlot& slot) {
  const Transform& t = slot.collider->transform();
  slot.geometry = slot.collider->geometry();
  slot.scale = t.lossyScale();
  slot.shape = ColliderShape::Make(ScaleGeometry(slot.geometry, slot.scale));
  if (slot.shape) slot.shape->setUserPointer(&slot);
}

// A trigger under a body still gets its own object, because Bullet's no-contact-response flag
// belongs to a whole object and not to one child shape.
void PhysicsWorld::Place(ColliderSlot& slot) {
  const Transform& t = slot.collider->transform();
  const bool child = slot.body && !slot.trigger;
  // A child is posed relative to its body, so its chain stops there and the body's travel does not
  // count as a move. An object of its own stands in world space and is watched up to the root.
  CaptureChain(slot.chain, t, child ? slot.body->transform : nullptr);
  slot.quietSince = Transform::moveEpoch();
  if (!slot.shape) return;
  if (child) {
    auto& kids = slot.body->children;
    kids.insert(std::upper_bound(
                    kids.begin(), kids.end(), &slot,
                    [](const ColliderSlot* a, const ColliderSlot* b) { return a->id < b->id; }),
                &slot);
    slot.inCompound = true;
    RebuildCompound(*slot.body);
    return;
  }
  // The object outlives Unplace and is used again at the next placing, so its user data and
  // friction are set once.
  if (!slot.object) {
    slot.object = std::make_unique<btCollisionObject>();
    slot.object->setUserPointer(&slot);
    slot.object->setUserIndex(kColliderObject);
    slot.object->setFriction(kFriction);
  }
  slot.object->setCollisionShape(slot.shape.get());
  // Both cases write the response flag, since a reused object may have been a trigger the last
  // time.
  int flags = slot.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
  if (slot.trigger)
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  else
    flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  slot.object->setCollisionFlags(flags);
  // The pose is set before the object is added, so Bullet works out its first bounds in the right
  // place.
  PoseOwnObject(slot);
  world_->addCollisionObject(slot.object.get(), kGroup, kMask);
  slot.inWorld = true;
}

// Goes by where the collider is, not by its trigger flag, so it works after that flag has changed.
// The slot's body must still be the one it was placed under; callers switch bodies after this
// call. A collider placed nowhere is left alone.
void PhysicsWorld::Unplace(ColliderSlot& slot) {
  if (slot.inCompound) {
    std::erase(slot.body->children, &slot);
    slot.inCompound = false;
    RebuildCompound(*slot.body);
  }
  if (slot.inWorld) {
    world_->removeCollisionObject(slot.object.get());
    slot.inWorld = false;
  }
}

void PhysicsWorld::PoseOwnObject(ColliderSlot& slot) {
  Vector3 position;
  Quaternion rotation;
  GeometryPose(slot.geometry, *slot.transform, slot.centre, position, rotation);
  slot.object->setWorldTransform(ToBt(position, rotation));
  // StepWorld passes these objects by, so this is where their bounds follow a move.
  if (slot.inWorld) world_->updateSingleAabb(slot.object.get());
}

// The pose is measured from the body's transform, not from its centre of mass, which is subtracted
// when the shape enters the compound. With an unturned body at (10, 0, 0), a collider at (10, 1,
// 0) gets (0, 1, 0).
void PhysicsWorld::UpdateChildPose(BodySlot& body, ColliderSlot& child) {
  const Transform& bt = *body.transform;
  Vector3 position;
  Quaternion rotation;
  GeometryPose(child.geometry, child.collider->transform(), position, rotation);
  const Quaternion inverse = Quaternion::Inverse(bt.rotation());
  child.localPosition = inverse * (position - bt.position());
  child.localRotation = (inverse * rotation).normalized();
}

void PhysicsWorld::RebuildCompound(BodySlot& slot) {
  btCompoundShape& compound = *slot.compound;
  // Bullet fills a removed child's place with the last one, so taking them from the end moves
  // nothing.
  while (compound.getNumChildShapes() > 0)
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  // The order matters: the centre of mass is worked out from these poses, and the shapes are then
  // added relative to that centre.
  for (ColliderSlot* child : slot.children) UpdateChildPose(slot, *child);
  const Vector3 oldCenter = slot.centerOfMass;
  slot.centerOfMass = CenterOfMassFor(slot);
  for (const ColliderSlot* child : slot.children)
    compound.addChildShape(ToBt(child->localPosition - slot.centerOfMass, child->localRotation),
                           child->shape.get());
  // Comes before SettleCompound, whose ApplyMass takes the inertia from whichever shape the body
  // then has.
  ChooseShape(slot);
  SettleCompound(slot, oldCenter);
  // Cached contact algorithms know the old children by index.
  if (slot.body->getBroadphaseHandle())
    world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
        slot.body->getBroadphaseHandle(), dispatcher_.get());
}

// A lone child that sits exactly on the centre of mass, unturned, is given to the body directly,
// which spares Bullet the compound. A child at (0, 0.5, 0) with the same centre qualifies; set the
// centre to zero and the body goes back to the compound. Returns true when the shape was switched.
bool PhysicsWorld::ChooseShape(BodySlot& slot) {
  bool direct = false;
  if (slot.children.size() == 1) {
    const ColliderSlot& only = *slot.children[0];
    direct =
        only.localPosition == slot.centerOfMass && only.localRotation == Quaternion::identity();
  }
  btCollisionShape* shape = direct ? slot.children[0]->shape.get() : slot.compound.get();
  if (slot.body->getCollisionShape() == shape) return false;
  slot.direct = direct;
  slot.body->setCollisionShape(shape);
  return true;
}

// The lighter version of RebuildCompound for when just the centre moves: the children's poses
// relative to the body still hold, so their offsets alone are written again.
void PhysicsWorld::ApplyCenterOfMass(BodySlot& slot) {
  const Vector3 oldCenter = slot.centerOfMass;
  slot.centerOfMass = CenterOfMassFor(slot);
  if (slot.centerOfMass == oldCenter) return;
  btCompoundShape& compound = *slot.compound;
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    const auto* child =
        static_cast<const ColliderSlot*>(compound.getChildShape(i)->getUserPointer());
    // The false puts off recalculating the compound's bounds per child; SettleCompound does it
    // once for all.
    compound.updateChildTransform(
        i, ToBt(child->localPosition - slot.centerOfMass, child->localRotation), false);
  }
  // Moving the centre off a lone collider (or back onto it) changes the shape Bullet sees.
  if (ChooseShape(slot) && slot.body->getBroadphaseHandle())
    world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
        slot.body->getBroadphaseHandle(), dispatcher_.get());
  SettleCompound(slot, oldCenter);
}

// A centre set by the user wins. Otherwise it is the mean of the children's positions weighted by
// volume: a volume of 1 at x = 0 and one of 3 at x = 4 give 12 / 4 = 3. Without any volume it is
// zero.
Vector3 PhysicsWorld::CenterOfMassFor(const BodySlot& slot) const {
  Rigidbody& rb = *slot.rigidbody;
  if (rb.centerOfMassSet_) return rb.centerOfMass_;
  Vector3 sum;
  float volume = 0.0f;
  for (const ColliderSlot* child : slot.children) {
    const float v = ColliderShape::Volume(ScaleGeometry(child->geometry, child->scale));
    sum += child->localPosition * v;
    volume += v;
  }
  // Stored on the component although the slot is const; centerOfMassSet_ stays false, so the next
  // call works it out afresh.
  rb.centerOfMass_ = volume > 0.0f ? sum / volume : Vector3::zero();
  return rb.centerOfMass_;
}

void PhysicsWorld::SettleCompound(BodySlot& slot, Vector3 oldCenter) {
  slot.compound->recalculateLocalAabb();
  // Keep the object where it is while its centre of mass moves under it.
  btRigidBody& body = *slot.body;
  Vector3 position;
  Quaternion rotation;
  // The body's transform still belongs to the old centre, so the old centre has to be used to get
  // back to the object's pose.
  ObjectPose(body.getWorldTransform(), oldCenter, position, rotation);
  const btTransform frame = MassFrame(position, rotation, slot.centerOfMass);
  const btVector3 shift = frame.getOrigin() - body.getWorldTransform().getOrigin();
  // A spinning body's new centre moves at a different speed from the old one, and adding w x shift
  // keeps the motion of the body as a whole. A spin of (0, 2, 0) and a shift of (1, 0, 0) add (0,
  // 0, -2). The shift must be taken before the new transform is set.
  body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(shift));
  body.setCenterOfMassTransform(frame);
  ApplyMass(slot);
  if (body.getBroadphaseHandle()) world_->updateSingleAabb(&body);
  // Joint frames are measured from the centre of mass, so they are stale once it moves.
  if (oldCenter != slot.centerOfMass) UpdateJointFrames(slot);
}

// Run after a body comes or goes: each collider whose nearest body is now another one is moved
// over. Unplace needs the old body, so it comes before the assignment.
void PhysicsWorld::ResolveAttachments() {
  for (auto& [id, slot] : colliders_) {
    BodySlot* want = FindBodyFor(*slot->collider);
    if (want == slot->body) continue;
    Unplace(*slot);
    slot->body = want;
    Place(*slot);
  }
}

// ---- Bodies ----

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.slot_) return;
  auto slot = std::make_unique<BodySlot>();
  slot->rigidbody = &rb;
  slot->transform = &rb.transform();
  slot->id = rb.GetInstanceID();
  slot->layer = rb.gameObject().layer();
  slot->compound = std::make_unique<btCompoundShape>(true, 0);
  slot->centerOfMass = rb.centerOfMassSet_ ? rb.centerOfMass_ : Vector3::zero();
  // No motion state is given: SyncBody and WriteBack carry the poses between transform and body.
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, slot->compound.get());
  info.m_friction = kFriction;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  slot->body = std::make_unique<btRigidBody>(info);
  slot->body->setUserPointer(slot.get());
  slot->body->setUserIndex(kBodyObject);
  BodySlot& s = *slot;
  bodyOrder_.insert(std::upper_bound(bodyOrder_.begin(), bodyOrder_.end(), &s, ById<BodySlot>), &s);
  bodies_[s.id] = std::move(slot);
  rb.slot_ = &s;

  const Transform& t = rb.transform();
  s.body->setCenterOfMassTransform(MassFrame(t.position(), t.rotation(), s.centerOfMass));
  // The starting pose is recorded as already seen, or the first sync would take it for a teleport.
  s.ownChanges = t.changeCount();
  CaptureChain(s.chain, t, nullptr);
  if (rb.isKinematic_)
    s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  // The mass goes in before the body joins the world, because addRigidBody treats bodies by their
  // static flag, which depends on the mass.
  ApplyMass(s);
  AddToWorld(s);
  ApplyDamping(s);
  ApplyConstraints(s);
  if (!rb.isKinematic_) {
    s.body->setLinearVelocity(ToBt(rb.velocity_));
    s.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  }
  // Colliders at or below this object may now have it as their nearest body.
  ResolveAttachments();
  // A joint may have been waiting for this body, so all are looked at afresh in the next
  // SyncJoints.
  for (auto& [id, j] : joints_) j->dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  BodySlot* slot = rb.slot_;
  if (!slot) return;
  // Constraints refer to the rigid body and must leave the world before it does.
  DropJointsOf(*slot);
  rb.velocity_ = rb.isKinematic_ ? Vector3::zero() : FromBt(slot->body->getLinearVelocity());
  rb.angularVelocity_ =
      rb.isKinematic_ ? Vector3::zero() : FromBt(slot->body->getAngularVelocity());
  // The colliders are detached by hand, not through Unplace, which would rebuild a compound that
  // is about to be freed once per child.
  for (auto& [id, c] : colliders_) {
    if (c->body != slot) continue;
    if (c->inWorld) world_->removeCollisionObject(c->object.get());
    c->inWorld = false;
    c->inCompound = false;
    c->body = nullptr;
    c->chain.clear();
    c->quietSince = 0;
  }
  world_->removeRigidBody(slot->body.get());
  // Cleared before ResolveAttachments, so the search for the nearest body passes this one by and
  // climbs on.
  rb.slot_ = nullptr;
  std::erase(bodyOrder_, slot);
  bodies_.erase(slot->id);
  ResolveAttachments();
  // ResolveAttachments has placed the colliders that found another body. Those that found none had
  // no change of body to be noticed by, so they get objects of their own here.
  for (auto& [id, c] : colliders_)
    if (!c->inWorld && !c->inCompound && !c->body) Place(*c);
}

void PhysicsWorld::AddToWorld(BodySlot& slot) {
  btRigidBody& body = *slot.body;
  world_->addRigidBody(&body, kGroup, kMask);
  if (slot.rigidbody->isKinematic_) {
    // A kinematic body must stay active for Bullet to go on working out its velocity from its
    // moves.
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  // Comes after addRigidBody, which may give the body the world's gravity even where the component
  // has it switched off.
  ApplyGravity(slot);
}

// The component's own isKinematic_ must already hold the new value, as ApplyMass and AddToWorld
// read that. A pending transform write is looked for in the way of the old mode: by change count
// for a dynamic body, by chain for a kinematic one.
void PhysicsWorld::SetKinematic(BodySlot& slot, bool kinematic) {
  btRigidBody& body = *slot.body;
  const Transform& t = *slot.transform;
  // A transform write (or a moved parent) not yet picked up still counts across the switch.
  const bool moved =
      kinematic ? t.changeCount() != slot.ownChanges : ChainChanged(slot.chain, t, nullptr);
  // Taken out and added again so that Bullet sorts the body and its pairs by the new flags.
  world_->removeRigidBody(&body);
  int flags = body.getCollisionFlags();
  flags = kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                    : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
  // closing it keeps the switch from looking like a leap.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  ApplyMass(slot);
  AddToWorld(slot);
  // Needs the body back in the world, since it refreshes the bounds there.
  if (moved) TeleportBody(slot);
  slot.ownChanges = t.changeCount();
  CaptureChain(slot.chain, t, nullptr);
  slot.moveTarget = false;
}

void PhysicsWorld::ApplyMass(BodySlot& slot) {
  btRigidBody& body = *slot.body;
  const Rigidbody& rb = *slot.rigidbody;
  if (rb.isKinematic_) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // A zero mass marks the body static; it is kinematic.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    if (slot.direct || slot.compound->getNumChildShapes() > 0) {
      body.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
      // Kept per unit of mass, so it still fits if the mass changes while the colliders are off:
      // an inertia of (4, 4, 4) at mass 2 is stored as (2, 2, 2) and gives (6, 6, 6) at mass 3.
      if (rb.mass_ > 0.0f) slot.shapeInertia = FromBt(inertia) / rb.mass_;
    } else {
      // Its colliders all switched off (a car's hull at the finish): it turns as it did, rather
      // than like a tiny ball that its wheels' forces would send tumbling.
      inertia = ToBt(slot.shapeInertia * rb.mass_);
    }
    // A body that never had colliders turns like a ball half a unit across.
    if (inertia.x() <= 0 || inertia.y() <= 0 || inertia.z() <= 0)
      inertia = btVector3(1, 1, 1) * (0.1f * rb.mass_);
    body.setMassProps(rb.mass_, inertia);
  }
  // The world-space inertia is derived from the values just set and has to be worked out again
  // after them.
  body.updateInertiaTensor();
  ApplyConstraints(slot);
}

void PhysicsWorld::ApplyGravity(BodySlot& slot) {
  btRigidBody& body = *slot.body;
  const Rigidbody& rb = *slot.rigidbody;
  if (rb.useGravity_ && !rb.isKinematic_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(Settings().gravity));
  } else {
    // The flag also keeps Bullet's own setGravity and addRigidBody from giving the body the
    // world's gravity later.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::ApplyDamping(BodySlot& slot) {
  // Drag takes v -> v / (1 + drag * dt) per step; Bullet scales by (1 - d)^dt.
  const float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
  // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02 a step keeps 0.980,
  // which to the power of 50 is 0.372, so d is 0.628. The result fits this dt alone and has to be
  // worked out again for another.
  auto rate = [dt](float drag) {
    const float perStep = 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
  };
  slot.body->setDamping(rate(slot.rigidbody->drag_), rate(slot.rigidbody->angularDrag_));
}

// A factor of 0 takes forces and impulses along or about that world axis out of Bullet's sums; 1
// lets them through.
void PhysicsWorld::ApplyConstraints(BodySlot& slot) {
  const RigidbodyConstraints c = slot.rigidbody->constraints_;
  auto free = [c](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
  slot.body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                       free(RigidbodyConstraints::FreezePositionY),
                                       free(RigidbodyConstraints::FreezePositionZ)));
  slot.body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                        free(RigidbodyConstraints::FreezeRotationY),
                                        free(RigidbodyConstraints::FreezeRotationZ)));
}

// Puts the body where its transform stands. A dynamic body keeps its velocity and is woken, as it
// may have been asleep on ground that is no longer under it. The body must be in the world.
void PhysicsWorld::TeleportBody(BodySlot& slot) {
  const Transform& t = *slot.transform;
  btRigidBody& body = *slot.body;
  // t.position(), without walking the unmoved part of the chain again.
  const Transform* parent = t.parent();
  const Vector3 position =
      parent ? slot.origin.Carry(*parent, t.localPosition()) : t.localPosition();
  body.setCenterOfMassTransform(MassFrame(position, t.rotation(), slot.centerOfMass));
  world_->updateSingleAabb(&body);
  if (!slot.rigidbody->isKinematic_) body.activate(true);
}

// ---- Joints ----

void PhysicsWorld::AddJoint(Joint& joint) {
  // Registers the joint and no more; SyncJoints builds the constraint once the bodies it needs are
  // there.
  if (joint.slot_) return;
  auto slot = std::make_unique<JointSlot>();
  slot->joint = &joint;
  slot->id = joint.GetInstanceID();
  joint.slot_ = slot.get();
  joints_[slot->id] = std::move(slot);
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
  JointSlot* slot = joint.slot_;
  if (!slot) return;
  DropJoint(*slot);
  joint.slot_ = nullptr;
  joints_.erase(slot->id);
}

// The rebuild waits for the next SyncJoints, so several changes between two steps cost one.
void PhysicsWorld::JointChanged(Joint& joint) {
  if (joint.slot_) joint.slot_->dirty = true;
}

// The constraint leaves the world before it is freed. The tiedToBody mark and the captured frame
// stay, as SyncJoints needs them when it builds the joint again.
void PhysicsWorld::DropJoint(JointSlot& slot) {
  if (slot.constraint) world_->removeConstraint(slot.constraint.get());
  slot.constraint.reset();
  slot.a = nullptr;
  slot.b = nullptr;
}

void PhysicsWorld::DropJointsOf(const BodySlot& body) {
  for (auto& [id, j] : joints_)
    if (j->a == &body || j->b == &body) {
      DropJoint(*j);
      j->dirty = true;
    }
}

namespace {

// The joint's frame in its own object's space: x along the main axis for the fixed and
// character joints (the twist axis, with z along the swing axis), z along it for the hinge
// (Bullet's hinge turns about z).
Quaternion JointBasis(const JointSetup& setup, Vector3 axis) {
  Vector3 main = axis.normalized();
  if (main == Vector3::zero()) main = Vector3::right();
  // The reference direction must not lie along the main axis: a main axis of (0, 1, 0) takes
  // forward, one of (1, 0, 0) takes up.
  const Vector3 fallback = std::fabs(main.y) > 0.9f ? Vector3::forward() : Vector3::up();
  if (setup.kind == JointSetup::Kind::Hinge) return Quaternion::LookRotation(main, fallback);
  // The swing axis is made square to the main axis; one that is zero or parallel to it leaves
  // nothing, and the fallback takes its place.
  Vector3 swing = Vector3::ProjectOnPlane(setup.swingAxis, main).normalized();
  if (swing == Vector3::zero()) swing = Vector3::ProjectOnPlane(fallback, main).normalized();
  // With z on the swing axis and y on swing x main, x comes out on the main axis. A main axis
  // along x with a swing axis along z gives no turn at all.
  return Quaternion::LookRotation(swing, Vector3::Cross(swing, main));
}

}  // namespace

void PhysicsWorld::JointFrames(JointSlot& slot, btTransform& frameA, btTransform& frameB) const {
  Joint& joint = *slot.joint;
  const Transform& ta = slot.a->rigidbody->transform();
  const Quaternion basis = JointBasis(slot.setup, joint.axis_);
  const Vector3 anchor = Vector3::Scale(joint.anchor_, ta.lossyScale());
  // The connected side is captured once, from where the two objects stand at that moment. Later
  // calls reuse it, so a rebuilt joint pulls back to the original fit and does not accept any
  // drift.
  if (!joint.captured_) {
    const Vector3 worldAnchor = ta.position() + ta.rotation() * anchor;
    const Quaternion worldBasis = ta.rotation() * basis;
    if (slot.b) {
      const Transform& tb = slot.b->rigidbody->transform();
      const Quaternion inverse = Quaternion::Inverse(tb.rotation());
      joint.connectedAnchor_ = inverse * (worldAnchor - tb.position());
      joint.connectedRotation_ = (inverse * worldBasis).normalized();
    } else {
      joint.connectedAnchor_ = worldAnchor;
      joint.connectedRotation_ = worldBasis;
    }
    joint.captured_ = true;
  }
  // Bullet measures a frame from the centre of mass, while the anchor is measured from the
  // object's origin.
  frameA = ToBt(anchor - slot.a->centerOfMass, basis);
  const Vector3 centerB = slot.b ? slot.b->centerOfMass : Vector3::zero();
  // A cone twist's twist range is symmetric: centre it between the two limits.
  const float twist = slot.setup.kind == JointSetup::Kind::Character
                          ? 0.5f * (slot.setup.lowTwist + slot.setup.highTwist)
                          : 0.0f;
  frameB = ToBt(joint.connectedAnchor_ - centerB,
                joint.connectedRotation_ * Quaternion::AngleAxis(twist, Vector3::right()));
}

void PhysicsWorld::BuildJoint(JointSlot& slot) {
  // Read again at each build, so a joint marked dirty takes up its changed settings.
  slot.setup = slot.joint->setup();
  btTransform fa;
  btTransform fb;
  JointFrames(slot, fa, fb);
  btRigidBody& a = *slot.a->body;
  // Without a connected body the other end is Bullet's shared static body, so frame B is in world
  // space.
  btRigidBody& b = slot.b ? *slot.b->body : btTypedConstraint::getFixedBody();
  const JointSetup& s = slot.setup;
  switch (s.kind) {
    case JointSetup::Kind::Fixed:
      slot.constraint = std::make_unique<btFixedConstraint>(a, b, fa, fb);
      break;
    case JointSetup::Kind::Hinge: {
      auto hinge = std::make_unique<btHingeConstraint>(a, b, fa, fb, false);
      if (s.useLimits) hinge->setLimit(s.min * Mathf::Deg2Rad, s.max * Mathf::Deg2Rad);
      slot.constraint = std::move(hinge);
      break;
    }
    case JointSetup::Kind::Character: {
      // Bullet's cone twist turns about z for its first swing and y for its second.
      auto cone = std::make_unique<btConeTwistConstraint>(a, b, fa, fb);
      // Bullet takes half of the twist range, and JointFrames has turned frame B to its middle:
      // limits of -20 and 70 become 45 either side of 25.
      cone->setLimit(s.swing1 * Mathf::Deg2Rad, s.swing2 * Mathf::Deg2Rad,
                     0.5f * (s.highTwist - s.lowTwist) * Mathf::Deg2Rad);
      slot.constraint = std::move(cone);
      break;
    }
  }
  // Bullet's second argument switches collisions between the joined bodies off, hence the
  // negation.
  world_->addConstraint(slot.constraint.get(), !slot.joint->enableCollision_);
  slot.tiedToBody = slot.b != nullptr;
  slot.dirty = false;
}

// Corrects the frames in place after a centre of mass has moved, without a rebuild of the
// constraint.
void PhysicsWorld::UpdateJointFrames(const BodySlot& body) {
  for (auto& [id, j] : joints_) {
    if (!j->constraint || (j->a != &body && j->b != &body)) continue;
    btTransform fa;
    btTransform fb;
    JointFrames(*j, fa, fb);
    // Bullet's fixed constraint derives from the 6-dof spring one, so the last of these casts
    // catches it.
    if (auto* hinge = dynamic_cast<btHingeConstraint*>(j->constraint.get()))
      hinge->setFrames(fa, fb);
    else if (auto* cone = dynamic_cast<btConeTwistConstraint*>(j->constraint.get()))
      cone->setFrames(fa, fb);
    else if (auto* dof = dynamic_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get()))
      dof->setFrames(fa, fb);
  }
}

void PhysicsWorld::SyncJoints() {
  for (auto& [id, j] : joints_) {
    Joint& joint = *j->joint;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    BodySlot* a = own ? own->slot_ : nullptr;
    Rigidbody* connected = joint.connectedBody();
    BodySlot* b = connected ? connected->slot_ : nullptr;
    // Also drops a joint whose bodies are no longer those it was built with; it is built again
    // below if it can be.
    if (j->constraint && (j->dirty || j->a != a || j->b != b)) DropJoint(*j);
    // Skipped are joints that still stand, joints without a registered body of their own, joints
    // from a body to itself, and joints whose connected body is not registered yet. These last
    // wait instead of being tied to the world.
    if (j->constraint || !a || a == b || (connected && !b)) continue;
    // The connected body is gone: tie to the world where the body stands now.
    if (!connected && j->tiedToBody) joint.captured_ = false;
    j->a = a;
    j->b = b;
    BuildJoint(*j);
  }
}

// ---- The step ----

void PhysicsWorld::SyncCollider(ColliderSlot& slot) {
  if (!Quiet(slot)) SyncStirred(slot);
}

void PhysicsWorld::SyncStirred(ColliderSlot& slot) {
  const GameObject& go = slot.collider->gameObject();
  const Transform& t = *slot.transform;
  if (slot.layerChanges != GameObject::layerChanges()) {
    slot.layerChanges = GameObject::layerChanges();
    if (go.layer() != slot.layer) {
      slot.layer = go.layer();
      // Makes a new proxy, so the pair filter is asked again under the new layer.
      if (slot.inWorld) world_->refreshBroadphaseProxy(slot.object.get());
    }
  }
  const bool child = slot.body && !slot.trigger;
  const Transform* stop = child ? slot.body->transform : nullptr;
  // The chain is current from here on: a re-placed collider captures it again anyway.
  if (!RecaptureChain(slot.chain, t, stop)) {
    // Reached when what moved lies outside the watched chain, such as a child carried along by its
    // body.
    slot.quietSince = Transform::moveEpoch();
    return;
  }
  BodySlot* want = BodyFor(slot);
  const bool placed = slot.inWorld || slot.inCompound;
  // Another body or scale needs a new shape or place. The last case is a collider that has a shape
  // but is in neither the compound nor the world.
  if (want != slot.body || t.lossyScale() != slot.scale || (!placed && slot.shape)) {
    Unplace(slot);
    slot.body = want;
    BuildShape(slot);
    Place(slot);
    return;
  }
  slot.quietSince = Transform::moveEpoch();
  if (slot.inWorld) {
    PoseOwnObject(slot);
    return;
  }
  if (!slot.inCompound) return;
  // The body uses the child's shape itself, which leaves no room for an offset. Once the child has
  // moved, the choice between shape and compound must be made again.
  if (slot.body->direct) {
    RebuildCompound(*slot.body);
    return;
  }
  // A child of a compound is moved in place; the body's centre of mass and inertia stay as they
  // were at the last rebuild.
  UpdateChildPose(*slot.body, slot);
  btCompoundShape& compound = *slot.body->compound;
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (compound.getChildShape(i) == slot.shape.get())
      compound.updateChildTransform(
          i, ToBt(slot.localPosition - slot.body->centerOfMass, slot.localRotation), true);
  world_->updateSingleAabb(slot.body->body.get());
}

void PhysicsWorld::SyncBody(BodySlot& slot) {
  const Rigidbody& rb = *slot.rigidbody;
  const Transform& t = *slot.transform;
  btRigidBody& body = *slot.body;
  if (slot.layerChanges != GameObject::layerChanges()) {
    slot.layerChanges = GameObject::layerChanges();
    const int layer = rb.gameObject().layer();
    if (layer != slot.layer) {
      slot.layer = layer;
      world_->refreshBroadphaseProxy(&body);
    }
  }
  // A kinematic body follows its whole chain, so a moved parent carries it. A dynamic one answers
  // only to writes on its own transform.
  if (rb.isKinematic_) {
    if (slot.moveTarget) {
      // Only the world transform moves, so the step sees the travel as velocity.
      body.setWorldTransform(MassFrame(slot.movePosition, slot.moveRotation, slot.centerOfMass));
      world_->updateSingleAabb(&body);
      // The target is used up by one step, and writeBack has WriteBack put the pose reached on the
      // transform.
      slot.moveTarget = false;
      slot.writeBack = true;
    } else if (RecaptureChain(slot.chain, t, nullptr)) {
      TeleportBody(slot);
    }
    slot.velocityBeforeStep = Vector3::zero();
    return;
  }
  // WriteBack records its own writes in ownChanges, so a difference here means someone else wrote
  // to the transform.
  if (t.changeCount() != slot.ownChanges) {
    TeleportBody(slot);
    slot.ownChanges = t.changeCount();
  }
  slot.velocityBeforeStep = FromBt(body.getLinearVelocity());
}

// Bullet does not filter a pair again once it is in the pair cache; making each proxy anew has the
// filter asked about all of them.
void PhysicsWorld::RefreshFilters() {
  btCollisionObjectArray& objects = world_->getCollisionObjectArray();
  std::vector<btCollisionObject*> all(objects.size());
  for (int i = 0; i < objects.size(); ++i) all[i] = objects[i];
  for (btCollisionObject* o : all) world_->refreshBroadphaseProxy(o);
}

void PhysicsWorld::SyncIn() {
  // Opened before anything is looked at, so each collider seen in this sync is stamped with the
  // new epoch and a later move is told apart from those already taken in.
  Transform::OpenMoveEpoch();
  const PhysicsSettings& settings = Settings();
  if (settings.gravity != appliedGravity_) {
    appliedGravity_ = settings.gravity;
    world_->setGravity(ToBt(appliedGravity_));
    // Bullet's setGravity passes over sleeping bodies, so each body is given the new value here.
    for (BodySlot* b : bodyOrder_) ApplyGravity(*b);
  }
  for (BodySlot* b : bodyOrder_) SyncBody(*b);
  // Collider syncs may re-place colliders (and so edit the map's values, never its keys).
  for (ColliderSlot* c : colliderOrder_)
    if (!Quiet(*c)) SyncStirred(*c);
  // Checked after the syncs, when the layers cached in the slots are current.
  if (settings.layerRevision != appliedLayerRevision_) {
    appliedLayerRevision_ = settings.layerRevision;
    RefreshFilters();
  }
  // Joints come last, as their frames depend on centres of mass that the collider syncs may have
  // moved.
  SyncJoints();
}

void PhysicsWorld::WriteBack() {
  for (BodySlot* slot : bodyOrder_) {
    const Rigidbody& rb = *slot->rigidbody;
    const btRigidBody& body = *slot->body;
    Transform& t = *slot->transform;
    if (rb.isKinematic_) {
      if (!slot->writeBack) continue;
      slot->writeBack = false;
    } else if (body.getActivationState() == ISLAND_SLEEPING) {
      // A sleeping body has not moved, and leaving its transform unwritten keeps its colliders
      // quiet.
      continue;
    }
    Vector3 position;
    Quaternion rotation;
    ObjectPose(body.getWorldTransform(), slot->centerOfMass, position, rotation);
    t.SetPositionAndRotation(position, rotation);
    // Must follow the write, or the next SyncBody would take it for a teleport and wake the body
    // every step.
    slot->ownChanges = t.changeCount();
    if (rb.isKinematic_) CaptureChain(slot->chain, t, nullptr);
  }
}

void PhysicsWorld::Step() {
  // With no substeps allowed Bullet takes exactly one step of the given length and saves up no
  // leftover time.
  world_->stepSimulation(Time::fixedDeltaTime(), 0);
  // Runs before the contact report, so the transforms already hold the new poses by then.
  WriteBack();
  contacts_->Report(*this);
}

void PhysicsWorld::RunFixedStep() {
  PhysicsWorld* synced = IfExists();
  // Synced before the hooks, so they meet a world that already knows this frame's moves.
  if (synced) synced->SyncIn();
  RunHooks(Physics::StepStage::BeforeSimulation);
  if (PhysicsWorld* world = IfExists()) {
    // A hook may have made the world, or replaced it; a world not yet synced is synced before it
    // steps.
    if (world != synced) world->SyncIn();
    world->Step();
  }
  RunHooks(Physics::StepStage::AfterSimulation);
}

void PhysicsWorld::PlaceOwnObjects() {
  // Brings the colliders that have their own objects up to date outside the step and leaves bodies
  // and compound children alone. A sync may place a collider anew but adds or removes no map
  // entry, so the loop stays valid.
  for (auto& [id, c] : colliders_)
    if (c->inWorld) SyncCollider(*c);
}

}  // namespace engine
