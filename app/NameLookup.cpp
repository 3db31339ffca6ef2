#include "app/NameLookup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace app {

engine::GameObject* NameLookup::Find(const std::string& name) {
  const uint64_t version = engine::World::Get().hierarchyVersion();
  Entry& entry = entries_[name];
  if (entry.version != version || entry.holders > 1) {
    entry = Entry{version, 0, {}};
    for (engine::GameObject* go : engine::World::Get().Objects()) {
      if (go->destroyed() || go->name() != name) continue;
      ++entry.holders;
      entry.object = go;
    }
    if (entry.holders > 1) return engine::GameObject::Find(name);
  }
  engine::GameObject* object = entry.object.get();
  return object && object->activeInHierarchy() ? object : nullptr;
}

}  // namespace app
