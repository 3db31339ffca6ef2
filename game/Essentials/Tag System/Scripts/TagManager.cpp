/*
 * Keeps tag names in an ordered vector beside a hash set for quick lookup. OnEnable fills the set
 * from the vector, so it has to run before lookups; afterwards the set's answer decides whether an
 * addition or removal touches the vector.
 */
#include "game/Essentials/Tag System/Scripts/TagManager.h"

#include <algorithm>

namespace Mirthwood::Essentials::TagSystem {

void TagManager::OnEnable() { tagSet = std::unordered_set<std::string>(tags.begin(), tags.end()); }

bool TagManager::IsTagValid(const std::string& tag) const { return tagSet.count(tag) > 0; }

void TagManager::AddTag(const std::string& newTag) {
  if (tagSet.insert(newTag).second) tags.push_back(newTag);
}

void TagManager::RemoveTag(const std::string& tag) {
  if (tagSet.erase(tag) == 0) return;
  auto it = std::find(tags.begin(), tags.end(), tag);
  if (it != tags.end()) tags.erase(it);
  DeleteTagAsset(tag);
}

std::vector<std::string> TagManager::GetAllTags() const { return tags; }

void TagManager::CreateTagAsset(const std::string&) {}
void TagManager::DeleteTagAsset(const std::string&) {}

}  // namespace Mirthwood::Essentials::TagSystem
