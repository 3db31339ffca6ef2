#pragma once

#include <string>

#include "engine/scene/Template.h"

namespace engine {

// Templates loaded by path (the level parts by memory tier, say).
class Resources {
 public:
  static void Register(const std::string& path, Template original);
  // An empty template when nothing is registered under the path.
  static Template Load(const std::string& path);
};

}  // namespace engine
