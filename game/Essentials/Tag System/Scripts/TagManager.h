#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace Mirthwood::Essentials::TagSystem {

// The registry of the tag names that exist.
class TagManager {
 public:
  static inline const std::string TagsFolderPath = "Assets/Mirthwood/Tag System/Tags";

  std::vector<std::string> tags;

  // Rebuilds the lookup set from tags, as when the asset is loaded.
  void OnEnable();
  bool IsTagValid(const std::string& tag) const;
  void AddTag(const std::string& newTag);
  void RemoveTag(const std::string& tag);
  std::vector<std::string> GetAllTags() const;
  // Asset upkeep belongs to the editor; in the game these do nothing.
  void CreateTagAsset(const std::string& tagName);
  void DeleteTagAsset(const std::string& tagName);

 private:
  std::unordered_set<std::string> tagSet;
};

}  // namespace Mirthwood::Essentials::TagSystem
