/*
 * Builds simple physics objects for tests and records their contact callbacks as text. The
 * builders create a named object, place it and return it, so a test can go on to add bodies,
 * joints or logs. ContactLog turns each callback into one line of a vector owned by the test,
 * which lets several objects share a single ordered log.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Small builders and a contact recorder shared by the physics, particle and vehicle tests.
namespace physics_test {

// A flat static slab whose top face is y = 0.
inline engine::GameObject& MakeGround(float size = 400.0f) {
  auto& go = engine::GameObject::Create("Ground");
  go.transform().SetPosition({0, -0.5f, 0});
  go.AddComponent<engine::BoxCollider>().SetSize({size, 1, size});
  return go;
}

// Static unless the caller adds a Rigidbody. The size goes to the collider and not to the
// transform's scale, so local points and children keep world units.
inline engine::GameObject& MakeBox(const std::string& name, engine::Vector3 position,
                                   engine::Vector3 size, bool trigger = false) {
  auto& go = engine::GameObject::Create(name);
  go.transform().SetPosition(position);
  auto& box = go.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(trigger);
  return go;
}

// Comes with a Rigidbody and so falls at once; callers that want it held make it kinematic.
inline engine::GameObject& MakeBall(const std::string& name, engine::Vector3 position,
                                    float radius = 0.5f, float mass = 1.0f) {
  auto& go = engine::GameObject::Create(name);
  go.transform().SetPosition(position);
  go.AddComponent<engine::SphereCollider>().SetRadius(radius);
  go.AddComponent<engine::Rigidbody>().SetMass(mass);
  return go;
}

// Writes every contact callback as "<object>.<callback>(<other object>)".
class ContactLog : public engine::Behaviour {
 public:
  // Not owned: the vector must outlive the callbacks that write to it. While null, nothing is
  // recorded.
  std::vector<std::string>* log = nullptr;

  void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const engine::Collision& c) override {
    Note("CollisionEnter", *c.collider);
  }
  void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", *c.collider); }
  void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", *c.collider); }

  // Counts this object's own lines for one callback. The bracket ends the name, so it has to match
  // in full. Needs log to be set.
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& line : *log)
      if (line.starts_with(name() + "." + what + "(")) ++n;
    return n;
  }

 private:
  // Names the object that holds the other collider, which for a compound body is the child and not
  // the body's object.
  void Note(const char* what, engine::Collider& other) {
    if (log) log->push_back(name() + "." + what + "(" + other.gameObject().name() + ")");
  }
};

}  // namespace physics_test
