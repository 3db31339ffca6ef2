#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A handle to a loaded (or once loaded) scene; stays safe to use after the scene is gone.
class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  int handle() const { return handle_; }
  bool IsValid() const;
  bool isLoaded() const;
  // Empty for an invalid handle.
  const std::string& name() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }
  bool operator==(const Scene&) const = default;

 private:
  int handle_ = 0;
};

}  // namespace engine
