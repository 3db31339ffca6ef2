#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/Essentials/Tag System/Scripts/Tag.h"

namespace Mirthwood::Essentials::TagSystem {

// Gives a scene object a tag of the tag system, apart from its single engine tag.
class TagComponent : public engine::Component {
 public:
  // May be empty; cleared at run time to make an object stop answering to its tag.
  std::shared_ptr<TagSystem::Tag> Tag;

  // True exactly when a tag is set and its name equals otherTag (case matters).
  bool IsTag(const std::string& otherTag) const;
};

}  // namespace Mirthwood::Essentials::TagSystem
