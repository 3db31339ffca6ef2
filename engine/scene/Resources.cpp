/*
 * Maps paths to templates in one process-wide table. Registering a path again replaces its
 * template, and Load returns a copy, leaving the entry in place.
 */
#include "engine/scene/Resources.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, Template>& registry() {
  static std::map<std::string, Template> r;
  return r;
}
}  // namespace

void Resources::Register(const std::string& path, Template original) {
  registry()[path] = std::move(original);
}

Template Resources::Load(const std::string& path) {
  auto it = registry().find(path);
  return it == registry().end() ? Template() : it->second;
}

}  // namespace engine
