#pragma once

#include <initializer_list>
#include <string>

namespace engine {

// The 32 object layers by name. The engine's own names come first; content names the rest.
class LayerMask {
 public:
  static constexpr int kEverything = -1;

  // -1 for an unknown name.
  static int NameToLayer(const std::string& name);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // A mask with the bit of each named layer; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> names);
  // Names a user layer (8 to 31); other layers keep the engine's names.
  static bool SetLayerName(int layer, const std::string& name);
  static void ResetNames();
};

}  // namespace engine
