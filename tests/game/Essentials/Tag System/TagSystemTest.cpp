/*
 * Checks that a component's tag matches by exact, case-sensitive name and that the manager's list
 * keeps unique names in the order they were added.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Stepper.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Essentials/Tag System/Scripts/TagManager.h"

namespace {

using namespace Mirthwood::Essentials::TagSystem;

TEST(TagSystemTest, TagComponentAnswersOnlyToItsExactName) {
  engine::testing::Stepper stepper;
  auto& tagged = engine::GameObject::Create("Water").AddComponent<TagComponent>();
  EXPECT_FALSE(tagged.IsTag(AllTags::Water)) << "no tag set";
  tagged.Tag = Tag::Create(AllTags::Failed);
  EXPECT_TRUE(tagged.IsTag("Failed"));
  EXPECT_FALSE(tagged.IsTag("failed"));
  EXPECT_FALSE(tagged.IsTag(AllTags::Win));
  // Dropping the tag returns the component to its untagged state, where IsTag must answer false
  // instead of reading through a null pointer.
  tagged.Tag.reset();
  EXPECT_FALSE(tagged.IsTag("Failed"));
}

TEST(TagSystemTest, ManagerKeepsOneEntryPerNameAndHandsOutCopies) {
  TagManager manager;
  manager.tags = {"Win", "Wood"};
  // The manager is a plain local outside any scene, so the test calls OnEnable itself once the
  // starting list is in place.
  manager.OnEnable();
  manager.AddTag("Win");
  manager.AddTag("Truck");
  EXPECT_EQ(manager.tags, (std::vector<std::string>{"Win", "Wood", "Truck"}));
  manager.RemoveTag("Nope");
  manager.RemoveTag("Wood");
  EXPECT_FALSE(manager.IsTagValid("Wood"));
  auto copy = manager.GetAllTags();
  copy.push_back("Extra");
  // Win and Truck remain; Extra went into the returned copy.
  EXPECT_EQ(manager.tags.size(), 2u);
  EXPECT_TRUE(manager.IsTagValid("Truck"));
}

TEST(TagSystemTest, EveryConstantHoldsItsOwnName) {
  EXPECT_STREQ(AllTags::TimeLevel_Location, "TimeLevel_Location");
  EXPECT_STREQ(AllTags::vfxFountain, "vfxFountain");
}

}  // namespace
