#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Lifeline {
  Object* object = nullptr;
};

// Base of everything that lives in a scene: game objects and their components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  uint64_t GetInstanceID() const { return id_; }
  // True once Destroy took effect (or DestroyImmediate ran); every Ref then tests empty.
  bool destroyed() const { return !lifeline_->object; }
  const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

 protected:
  void MarkDestroyed() { lifeline_->object = nullptr; }

 private:
  uint64_t id_;
  std::string name_;
  std::shared_ptr<Lifeline> lifeline_;
};

// Destroys a game object (with its children) or a component at the end of the frame, or after
// `delay` seconds of game time.
void Destroy(Object* object, float delay = 0.0f);
void Destroy(Object& object, float delay = 0.0f);
// Destroys now: OnDisable and OnDestroy run inside the call.
void DestroyImmediate(Object* object);
void DestroyImmediate(Object& object);
// Moves a root object (or the root of a component's object) to the persistent scene.
void DontDestroyOnLoad(Object* object);
void DontDestroyOnLoad(Object& object);

}  // namespace engine
