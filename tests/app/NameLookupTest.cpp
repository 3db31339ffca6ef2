/*
 * Checks that NameLookup gives the same object as GameObject::Find while objects are created,
 * hidden, shown and destroyed. Each test changes the scene and then asks through Check, which
 * compares both lookups at that moment.
 */
#include "app/NameLookup.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/testing/Stepper.h"

namespace app {
namespace {

using engine::GameObject;

// Each answer is checked against GameObject::Find, the lookup it stands in for.
class NameLookupTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};
  // One lookup serves a whole test, so an answer remembered from an earlier call must not outlive
  // a change in the scene.
  NameLookup names;

  GameObject* Check(const char* name) {
    GameObject* found = names.Find(name);
    EXPECT_EQ(found, GameObject::Find(name)) << name;
    return found;
  }
};

TEST_F(NameLookupTest, FollowsHidingShowingAndDestroyingOfTheOneHolder) {
  EXPECT_EQ(Check("NextBTN"), nullptr);
  GameObject& next = GameObject::Create("NextBTN");
  EXPECT_EQ(Check("NextBTN"), &next) << "made after a miss";
  next.SetActive(false);
  EXPECT_EQ(Check("NextBTN"), nullptr);
  next.SetActive(true);
  EXPECT_EQ(Check("NextBTN"), &next);
  engine::Destroy(next);
  // The destruction is followed by a step before the name is expected to be gone.
  stepper.Step();
  EXPECT_EQ(Check("NextBTN"), nullptr);
}

TEST_F(NameLookupTest, AShownChildOfAHiddenParentIsNotFound) {
  GameObject& panel = GameObject::Create("Panel");
  GameObject& retry = GameObject::Create("RetryBTN", &panel.transform());
  EXPECT_EQ(Check("RetryBTN"), &retry);
  panel.SetActive(false);
  EXPECT_EQ(Check("RetryBTN"), nullptr);
  panel.SetActive(true);
  EXPECT_EQ(Check("RetryBTN"), &retry);
}

// The second holder answers just while the first is hidden; once the first is shown again, the
// lookup must return to it.
TEST_F(NameLookupTest, ASharedNameGivesTheFirstActiveHolder) {
  GameObject& first = GameObject::Create("SkipBTN");
  GameObject& second = GameObject::Create("SkipBTN");
  EXPECT_EQ(Check("SkipBTN"), &first);
  first.SetActive(false);
  EXPECT_EQ(Check("SkipBTN"), &second);
  first.SetActive(true);
  EXPECT_EQ(Check("SkipBTN"), &first);
}

}  // namespace
}  // namespace app
