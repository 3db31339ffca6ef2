#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace app {

// GameObject::Find for the driver's every-frame looks without a walk over the world each time:
// a name that one object (or none) holds is remembered with the world's hierarchy version, and
// answered from memory until objects or components come or go. A name that several objects
// share is looked up every time, so the answer is always the one Find would give.
class NameLookup {
 public:
  engine::GameObject* Find(const std::string& name);

 private:
  struct Entry {
    uint64_t version = 0;
    int holders = 0;  // objects of that name when last looked up
    engine::Ref<engine::GameObject> object;
  };
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace app
