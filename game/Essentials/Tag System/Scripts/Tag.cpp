/*
 * Creates shared tags and gives the public TagName and the private name_ the same text at
 * initialization.
 */
#include "game/Essentials/Tag System/Scripts/Tag.h"

namespace Mirthwood::Essentials::TagSystem {

void Tag::Initialize(const std::string& tagName) {
  TagName = tagName;
  name_ = tagName;
}

std::shared_ptr<Tag> Tag::Create(const std::string& tagName) {
  auto tag = std::make_shared<Tag>();
  tag->Initialize(tagName);
  return tag;
}

}  // namespace Mirthwood::Essentials::TagSystem
