/*
 * Keeps one table of 32 layer names for the whole program, where the index is both the layer
 * number and its bit in a mask. Lookups by name scan it from layer 0, so the lowest layer wins
 * when two share a name.
 */
#include "engine/core/LayerMask.h"

#include <array>

#include "engine/platform/Debug.h"

namespace engine {
namespace {

constexpr int kFirstUserLayer = 8;

std::array<std::string, 32> DefaultNames() {
  std::array<std::string, 32> n{};
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

std::array<std::string, 32>& names() {
  static std::array<std::string, 32> n = DefaultNames();
  return n;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed slots are empty strings, so an empty name would otherwise match layer 3.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string> list) {
  unsigned mask = 0;
  for (const auto& name : list) {
    int layer = NameToLayer(name);
    // "Water" (4) and "UI" (5) give 16 | 32 = 48. The test keeps -1 out of the shift.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer < kFirstUserLayer || layer > 31) {
    Debug::LogWarning("Only layers 8 to 31 can be named by content");
    return false;
  }
  names()[static_cast<size_t>(layer)] = name;
  return true;
}

void LayerMask::ResetNames() { names() = DefaultNames(); }

}  // namespace engine
