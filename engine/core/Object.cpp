/*
 * Gives each object an id and a lifeline when it is constructed, and leaves destruction requests
 * to the world.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 0;
}

// The counter is raised before use, so the first id is 1.
Object::Object() : id_(++nextInstanceId), lifeline_(std::make_shared<Lifeline>()) {
  lifeline_->object = this;
}

// Refs share the lifeline and can outlive the object; clearing the pointer makes them test empty.
Object::~Object() { lifeline_->object = nullptr; }

void Destroy(Object* object, float delay) { World::Get().Destroy(object, delay); }
void Destroy(Object& object, float delay) { World::Get().Destroy(&object, delay); }
void DestroyImmediate(Object* object) { World::Get().DestroyImmediate(object); }
void DestroyImmediate(Object& object) { World::Get().DestroyImmediate(&object); }
void DontDestroyOnLoad(Object* object) { World::Get().DontDestroyOnLoad(object); }
void DontDestroyOnLoad(Object& object) { World::Get().DontDestroyOnLoad(&object); }

}  // namespace engine
