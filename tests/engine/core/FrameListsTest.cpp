/*
 * Steps a small world and compares the calls its components receive, written to a shared journal,
 * with the exact order expected. The component types differ in which callbacks they override and
 * how, publicly, privately or through a base, because the engine works out from the overrides
 * which per-phase lists a component joins. Other tests change activity, parents or lifetime
 * between frames and check that the calls follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::Component;
using engine::FramePhaseCallback;
using engine::GameObject;

// Shared by every test here, so the fixture empties it first; entries of an earlier test would
// otherwise break the exact comparisons.
std::vector<std::string> journal;

// Entries read "<object>.<callback>", such as "U.Update".
void Note(const Component& c, const char* what) {
  journal.push_back(c.name() + "." + what);
}

// Only an Update, no Start: it must still be started before its first Update.
class UpdateOnly : public engine::Behaviour {
 public:
  void Update() override { Note(*this, "Update"); }
};

class LateOnly : public engine::Behaviour {
 public:
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};

// Overrides reached through a base of the game's own.
class Base : public engine::Behaviour {
 public:
  void FixedUpdate() override { Note(*this, "FixedUpdate"); }
};
class Derived : public Base {
 public:
  // Adds Start to the FixedUpdate inherited from Base, so both must be found for this one type.
  void Start() override { Note(*this, "Start"); }
};

// An override kept private still runs.
class Hidden : public engine::Behaviour {
 private:
  void Update() override { Note(*this, "Update"); }
};

// Overrides nothing, so it belongs in no phase list.
class Quiet : public engine::Behaviour {};

// Contact calls: one public, one kept private; either makes the component a listener.
class ExitOnly : public engine::Behaviour {
 public:
  void OnCollisionExit(const engine::Collision&) override {}
};
class HiddenStay : public engine::Behaviour {
 private:
  void OnTriggerStay(engine::Collider&) override {}
};

// Shows another object from its Update, which then updates from the next frame.
class Shower : public engine::Behaviour {
 public:
  engine::Ref<GameObject> target;
  void Update() override {
    Note(*this, "Update");
    if (target) target->SetActive(true);
  }
};

class FrameListsTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  // One step is a 0.02 s frame, in which the tests expect one FixedUpdate.
  engine::testing::Stepper stepper{0.02};
};

TEST_F(FrameListsTest, EachPhaseCallsOnlyItsOverridesInCreationOrder) {
  GameObject::Create("Q").AddComponent<Quiet>();
  GameObject::Create("U").AddComponent<UpdateOnly>();
  GameObject::Create("D").AddComponent<Derived>();
  GameObject::Create("L").AddComponent<LateOnly>();
  GameObject::Create("H").AddComponent<Hidden>();
  stepper.Step();
  // The phases run one after another over all objects, and creation order counts within a phase: U
  // updates before H, yet D.FixedUpdate comes ahead of both although D was made after U.
  EXPECT_EQ(journal, (std::vector<std::string>{"D.Start", "D.FixedUpdate", "U.Update", "H.Update",
                                               "L.LateUpdate"}));
  const auto& updates = engine::World::Get().CallbackList(FramePhaseCallback::Update);
  for (const Component* c : updates) EXPECT_TRUE(c->HasCallback(FramePhaseCallback::Update));
  // Being in no list must not cost a component its Awake.
  EXPECT_TRUE(GameObject::Find("Q")->GetComponent<Quiet>()->awoken());
}

TEST_F(FrameListsTest, TheCallbackBitsFollowTheOverrides) {
  EXPECT_EQ(Component::CallbacksOf<Quiet>(), 0);
  EXPECT_EQ(Component::CallbacksOf<UpdateOnly>(), Component::Bit(FramePhaseCallback::Update));
  EXPECT_EQ(Component::CallbacksOf<Derived>(), Component::Bit(FramePhaseCallback::Start) |
                                                   Component::Bit(FramePhaseCallback::FixedUpdate));
  EXPECT_EQ(Component::CallbacksOf<Hidden>(), Component::Bit(FramePhaseCallback::Update));
  // One contact override sets the whole contact group, which is why these two types have equal
  // bits although they override different callbacks.
  EXPECT_EQ(Component::CallbacksOf<ExitOnly>(), Component::kContactCallbacks);
  EXPECT_EQ(Component::CallbacksOf<HiddenStay>(), Component::kContactCallbacks);
  auto& go = GameObject::Create("Listeners");
  EXPECT_TRUE(go.AddComponent<ExitOnly>().HearsContacts());
  EXPECT_FALSE(go.AddComponent<Quiet>().HearsContacts());
}

TEST_F(FrameListsTest, HiddenDisabledAndDestroyedComponentsAreSkipped) {
  auto& shown = GameObject::Create("A");
  shown.AddComponent<UpdateOnly>();
  auto& hidden = GameObject::Create("B");
  hidden.AddComponent<UpdateOnly>();
  auto& disabled = GameObject::Create("C");
  disabled.AddComponent<UpdateOnly>().SetEnabled(false);
  auto& gone = GameObject::Create("D");
  gone.AddComponent<UpdateOnly>();
  hidden.SetActive(false);
  engine::Destroy(gone);
  // This frame lets the pending Destroy take effect and the first calls pass; the two frames after
  // it are the ones compared.
  stepper.Step();
  journal.clear();
  stepper.Step(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Update", "A.Update"}));
}

TEST_F(FrameListsTest, AnObjectShownDuringUpdateStartsInTheNextFrame) {
  auto& later = GameObject::Create("Later");
  later.AddComponent<Derived>();
  later.SetActive(false);
  auto& shower = GameObject::Create("S").AddComponent<Shower>();
  shower.target = &later;
  stepper.Step();
  // Later was made before S, but it became active after this frame's Start and FixedUpdate had
  // gone by, so it has no entry yet.
  EXPECT_EQ(journal, (std::vector<std::string>{"S.Update"}));
  journal.clear();
  stepper.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"Later.Start", "Later.FixedUpdate", "S.Update"}));
}

// The cached flag must follow every change of an ancestor, a new parent included.
TEST_F(FrameListsTest, ActiveInHierarchyFollowsAncestorsAndNewParents) {
  auto& root = GameObject::Create("Root");
  auto& mid = GameObject::Create("Mid", &root.transform());
  auto& leaf = GameObject::Create("Leaf", &mid.transform());
  auto& other = GameObject::Create("Other");
  other.SetActive(false);
  EXPECT_TRUE(leaf.activeInHierarchy());

  root.SetActive(false);
  EXPECT_FALSE(mid.activeInHierarchy());
  EXPECT_FALSE(leaf.activeInHierarchy());
  // Switched off by itself while the root is off too. Bringing the root back is then not enough
  // for the leaf, whose whole chain must be on.
  mid.SetActive(false);
  root.SetActive(true);
  EXPECT_FALSE(leaf.activeInHierarchy());
  mid.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());

  leaf.transform().SetParent(&other.transform());
  EXPECT_FALSE(leaf.activeInHierarchy());
  // A hidden parent changes the inherited state and leaves the object's own flag as it was.
  EXPECT_TRUE(leaf.activeSelf());
  other.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  leaf.transform().SetParent(nullptr);
  other.SetActive(false);
  // Once detached, the leaf no longer follows its former parent.
  EXPECT_TRUE(leaf.activeInHierarchy());

  engine::DestroyImmediate(leaf);
  // The reference can still be read here because a destroyed object is kept until the end of the
  // frame; it must report itself inactive.
  EXPECT_FALSE(leaf.activeInHierarchy());
}

TEST_F(FrameListsTest, ReparentingUnderAHiddenObjectStopsUpdates) {
  auto& hidden = GameObject::Create("Hidden");
  hidden.SetActive(false);
  auto& mover = GameObject::Create("M");
  mover.AddComponent<UpdateOnly>();
  // M has to be updating already, so that the move must take a running component out of the calls,
  // not merely keep a new one from starting.
  stepper.Step();
  mover.transform().SetParent(&hidden.transform());
  journal.clear();
  stepper.Step();
  EXPECT_TRUE(journal.empty());
  // Find passes over objects that are inactive in the hierarchy, even when their own flag is on.
  EXPECT_EQ(GameObject::Find("M"), nullptr);
}

}  // namespace
