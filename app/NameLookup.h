#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
  // By view, so a looked-up literal builds no string each frame.
  engine::GameObject* Find(std::string_view name);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  struct Entry {
    uint64_t version = 0;
    int holders = 0;  // objects of that name when last looked up
    engine::Ref<engine::GameObject> object;
  };
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

}  // namespace app
