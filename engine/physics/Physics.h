#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// The simulation's settings and queries. The world itself is made on first use and stepped
// once per fixed step (Time::fixedDeltaTime()) after FixedUpdate: transforms in, one step,
// dynamic poses out, then the trigger and collision callbacks of that step.
class Physics {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int AllLayers = ~0;
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);

  // Whether queries with QueryTriggerInteraction::UseGlobal see triggers (true at start).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Colliders on the two layers neither collide nor report to each other. A body's solid
  // colliders collide with its own object's layer; their messages follow their own layers.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The nearest hit along the ray; a ray that starts inside a collider does not see it. The
  // direction need not be of unit length; a zero one hits nothing.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first, one hit each.
  static std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The nearest hit between two points.
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                       int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Raycast that looks through the colliders of one body (a wheel past its own car, a water jet
  // past its truck).
  static bool RaycastIgnoringBody(Vector3 origin, Vector3 direction, RaycastHit& hit,
                                  float maxDistance, int layerMask,
                                  QueryTriggerInteraction triggers, const Rigidbody* ignored);
  // One ray of RaycastBatch: RaycastIgnoringBody's arguments and its answer.
  struct RayQuery {
    Vector3 origin;
    Vector3 direction;
    float maxDistance = 0.0f;
    int layerMask = DefaultRaycastLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    const Rigidbody* ignored = nullptr;
    RaycastHit* hit = nullptr;  // written as RaycastIgnoringBody writes it; none, no cast
    bool found = false;
  };
  // RaycastIgnoringBody for each ray, with the same answers as one call each in turn: rays from
  // nearby points (a car's wheels) walk the broadphase together, for much less than apart.
  static void RaycastBatch(std::span<RayQuery> rays);
  // Colliders touching or inside the sphere, in creation order. The pointers are for this call.
  static std::vector<Collider*> OverlapSphere(
      Vector3 position, float radius, int layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // A camera's screen ray (Camera::ScreenPointToRay) into the world, as 3-D buttons are pressed:
  // triggers count (unless queriesHitTriggers is off), the ignore-raycast layer does not.
  static bool RaycastFromScreen(const Ray& ray, RaycastHit& hit,
                                float maxDistance = Mathf::Infinity,
                                int layerMask = DefaultRaycastLayers);
  // The object a pointer's ray presses, or null: what the event system's world raycaster asks
  // with the camera's culling mask, so a layer the camera does not see takes no press.
  static GameObject* PointerTarget(const Ray& ray, int layerMask = AllLayers);

  // Work that belongs inside every fixed step: before the simulation (transforms are in, so
  // queries see this step's world; wheel forces go here) or after it (the step's contacts are
  // out; particles move here). Hooks of a stage run in the order first added; the key makes
  // adding idempotent. Cleared when the engine resets.
  enum class StepStage { BeforeSimulation, AfterSimulation };
  static void AddStepHook(StepStage stage, const std::string& key, std::function<void()> hook);
  static void RemoveStepHook(const std::string& key);
};

}  // namespace engine
