#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ChainPoint.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/JointSetup.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RayMemo.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class ContactReporter;
class Joint;
class Rigidbody;
class Transform;
struct BodySlot;

// One link of the path from a transform up to its root, with the write count seen last: a
// changed count anywhere means the pose (or the parent) changed.
struct ChainLink {
  const Transform* transform;
  uint64_t changes;
};

// The simulation's side of a collider.
struct ColliderSlot {
  Collider* collider = nullptr;
  // The three the step reads of every collider, side by side so that a quiet one costs a
  // single cache line of its slot.
  const Transform* transform = nullptr;  // the collider's own
  // The move epoch in which the chain was last found (or made) current, 0 for none: while no
  // transform on it has moved since, the step passes the collider by.
  uint64_t quietSince = 0;
  uint64_t layerChanges = 0;  // GameObject::layerChanges() when its layer was last compared
  uint64_t id = 0;            // the collider's instance id: creation order
  BodySlot* body = nullptr;   // the body it belongs to, if any
  std::unique_ptr<btCollisionShape> shape;  // null while the scale leaves nothing
  // Its own collision object: colliders without a body and triggers on a body.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;     // the own object is in the world
  bool inCompound = false;  // a child shape of its body's compound
  std::vector<ChainLink> chain;
  // The hierarchy version when `body` was last looked up: while it stands, the collider still
  // belongs to the same body (a body coming or going re-resolves every collider at once).
  uint64_t bodyHierarchy = 0;
  ColliderGeometry geometry;  // what the shape was built from
  ChainPoint centre;          // the geometry's centre in the world, for the own object's pose
  Vector3 scale;
  Vector3 localPosition;  // in the body's frame, for compound children
  Quaternion localRotation;
  int layer = 0;
  bool trigger = false;
};

// The simulation's side of a rigidbody.
struct BodySlot {
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the rigidbody's own
  uint64_t id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderSlot*> children;  // solid colliders in the compound, in creation order
  // One collider centred on the centre of mass: its shape stands in for the compound, which
  // Bullet collides faster.
  bool direct = false;
  Vector3 centerOfMass;  // in use, in the body's frame
  // Per kilogram, from the colliders it had last; zero while it has never had any.
  Vector3 shapeInertia;
  uint64_t ownChanges = 0;       // the transform's write count after our last write
  ChainPoint origin;             // the transform's position, as its parent carries it up
  std::vector<ChainLink> chain;  // for kinematic bodies, which follow their transform
  bool moveTarget = false;       // MovePosition/MoveRotation pending (kinematic)
  Vector3 movePosition;
  Quaternion moveRotation;
  bool writeBack = false;  // a kinematic body moved by MovePosition this step
  Vector3 velocityBeforeStep;
  int layer = 0;
  uint64_t layerChanges = 0;  // GameObject::layerChanges() when its layer was last compared
};

// The simulation's side of a joint.
struct JointSlot {
  Joint* joint = nullptr;
  uint64_t id = 0;
  std::unique_ptr<btTypedConstraint> constraint;
  BodySlot* a = nullptr;
  BodySlot* b = nullptr;  // null: tied to the world
  JointSetup setup;
  bool dirty = true;
  bool tiedToBody = false;  // the captured frame is in a connected body's space
};

// Settings that outlive the world (set before any body exists); reset with the engine.
struct PhysicsSettings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  std::array<uint32_t, Physics::kLayerCount> ignored{};  // bit b of row a: a and b ignore
  uint64_t layerRevision = 0;
  struct Hook {
    Physics::StepStage stage;
    std::string key;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks;
};

// The dynamics world and everything in it. Internal to the engine: game code uses the
// components and Physics. Slots are kept by creation order so every walk is deterministic.
class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  static PhysicsWorld* IfExists();
  static PhysicsSettings& Settings();
  // A layer index in range; anything else counts as layer 0.
  static int ValidLayer(int layer);
  // Installs the fixed-step hook and the reset handler (idempotent).
  static void InstallFrameHooks();

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void AddCollider(Collider& collider);
  // Forgets the collider and its pairs (no exit is raised).
  void RemoveCollider(Collider& collider);
  // Its shape or trigger flag changed.
  void RefreshCollider(Collider& collider);

  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  void SetKinematic(BodySlot& slot, bool kinematic);
  void ApplyMass(BodySlot& slot);
  void ApplyGravity(BodySlot& slot);
  void ApplyDamping(BodySlot& slot);
  void ApplyConstraints(BodySlot& slot);
  void ApplyCenterOfMass(BodySlot& slot);

  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void JointChanged(Joint& joint);

  // Brings the colliders with objects of their own (triggers on a body among them) to where
  // their transforms are now: the last step left those on a moving vehicle behind it.
  void PlaceOwnObjects();

  // The collider behind a collision object, or behind one child of a body's compound.
  ColliderSlot* ColliderOf(const btCollisionObject* object, int childIndex) const;
  static BodySlot* BodyOf(const btCollisionObject* object);
  static const BodySlot* SlotOf(const Rigidbody& rigidbody);
  static int LayerOf(const btCollisionObject* object);

  btDiscreteDynamicsWorld& dynamics() { return *world_; }
  btCollisionDispatcher& dispatcher() { return *dispatcher_; }
  ContactReporter& contacts() { return *contacts_; }
  RayMemo& rayMemo() { return rayMemo_; }

  // The fixed-step hook.
  static void RunFixedStep();

 private:
  void Step();
  void SyncIn();
  void SyncCollider(ColliderSlot& slot);
  // SyncCollider for one whose chain may have moved (or whose layer may have changed).
  void SyncStirred(ColliderSlot& slot);
  void SyncBody(BodySlot& slot);
  void SyncJoints();
  void WriteBack();

  void Place(ColliderSlot& slot);
  void Unplace(ColliderSlot& slot);
  void BuildShape(ColliderSlot& slot);
  void PoseOwnObject(ColliderSlot& slot);
  void RebuildCompound(BodySlot& slot);
  Vector3 CenterOfMassFor(const BodySlot& slot) const;
  void SettleCompound(BodySlot& slot, Vector3 oldCenter);
  bool ChooseShape(BodySlot& slot);
  void ResolveAttachments();
  BodySlot* FindBodyFor(const Collider& collider) const;
  // FindBodyFor, answered from the slot's last lookup while nothing it depends on changed.
  BodySlot* BodyFor(ColliderSlot& slot) const;
  void UpdateChildPose(BodySlot& body, ColliderSlot& child);
  void TeleportBody(BodySlot& slot);
  void AddToWorld(BodySlot& slot);
  void RefreshFilters();

  void BuildJoint(JointSlot& slot);
  void DropJoint(JointSlot& slot);
  void DropJointsOf(const BodySlot& body);
  void UpdateJointFrames(const BodySlot& body);
  void JointFrames(JointSlot& slot, btTransform& frameA, btTransform& frameB) const;

  RayMemo rayMemo_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  btDefaultCollisionConfiguration& config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<ContactReporter> contacts_;

  std::map<uint64_t, std::unique_ptr<ColliderSlot>> colliders_;
  // The same slots in id order, walked by every step.
  std::vector<ColliderSlot*> colliderOrder_;
  std::map<uint64_t, std::unique_ptr<BodySlot>> bodies_;
  // The same slots in id order, walked by every step.
  std::vector<BodySlot*> bodyOrder_;
  std::map<uint64_t, std::unique_ptr<JointSlot>> joints_;
  Vector3 appliedGravity_;
  uint64_t appliedLayerRevision_ = 0;
};

}  // namespace engine
