/*
 * Answers lookups by name from one remembered entry per name, refilled by a walk over the world's
 * objects when the hierarchy version has changed.
 */
#include "app/NameLookup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace app {

engine::GameObject* NameLookup::Find(std::string_view name) {
  const uint64_t version = engine::World::Get().hierarchyVersion();
  auto found = entries_.find(name);
  if (found == entries_.end()) found = entries_.emplace(std::string(name), Entry{}).first;
  Entry& entry = found->second;
  if (entry.version != version || entry.holders > 1) {
    entry = Entry{version, 0, {}};
    for (engine::GameObject* go : engine::World::Get().Objects()) {
      if (go->destroyed() || go->name() != name) continue;
      ++entry.holders;
      entry.object = go;
    }
    if (entry.holders > 1) return engine::GameObject::Find(std::string(name));
  }
  engine::GameObject* object = entry.object.get();
  // Inactive objects count as holders too, so activity is read on each call, not remembered.
  return object && object->activeInHierarchy() ? object : nullptr;
}

}  // namespace app
