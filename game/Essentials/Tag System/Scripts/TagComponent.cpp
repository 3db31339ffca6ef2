/*
 * Answers tag checks by comparing TagName, with a missing tag answering false.
 */
#include "game/Essentials/Tag System/Scripts/TagComponent.h"

namespace Mirthwood::Essentials::TagSystem {

bool TagComponent::IsTag(const std::string& otherTag) const {
  return Tag && Tag->TagName == otherTag;
}

}  // namespace Mirthwood::Essentials::TagSystem
