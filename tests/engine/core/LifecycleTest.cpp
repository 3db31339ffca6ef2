/*
 * Pins down the order in which components get their callbacks, from Awake to OnDestroy, and when
 * loading, showing, hiding and destroying take effect. Probe components append "name.callback"
 * lines to one global journal, and the tests compare it, whole or in part, with the order they
 * expect. The fixture empties the journal before each of its tests; within a test it is cleared
 * again wherever earlier entries would get in the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::GameObject;

// Global because probes are made by the engine's AddComponent and have no other route back to the
// test.
std::vector<std::string> journal;

// Writes every callback it gets as "<name>.<callback>".
class Probe : public engine::Behaviour {
 public:
  bool destroyOwnObjectInAwake = false;

  void Awake() override {
    Note("Awake");
    // Comes after the note and ends the method, since the component is destroyed along with its
    // object and must not be touched again.
    if (destroyOwnObjectInAwake) engine::DestroyImmediate(gameObject());
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Uses the object's name, so two probes on one object write identical entries.
  void Note(const char* what) { journal.push_back(name() + "." + what); }
};

// The leading dot makes the match exact: "Update" finds "A.Update" but not "A.FixedUpdate" or
// "A.LateUpdate".
std::vector<std::string> Only(const std::string& callback) {
  std::vector<std::string> out;
  for (auto& j : journal)
    if (j.ends_with("." + callback)) out.push_back(j);
  return out;
}

size_t IndexOf(const std::string& entry) {
  for (size_t i = 0; i < journal.size(); ++i)
    if (journal[i] == entry) return i;
  return journal.size();
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  engine::testing::Stepper stepper{0.02};
};

TEST_F(LifecycleTest, SceneLoadAwakensEverythingBeforeAnyStart) {
  engine::SceneManager::Register("Order", [](engine::Scene) {
    auto& a = GameObject::Create("A");
    a.AddComponent<Probe>();
    auto& child = GameObject::Create("A1", &a.transform());
    child.AddComponent<Probe>();
    auto& b = GameObject::Create("B");
    b.AddComponent<Probe>();
    auto& hidden = GameObject::Create("Hidden");
    hidden.AddComponent<Probe>();
    // Hidden after its probe was added, yet it gets no Awake, because a load awakens objects after
    // the whole scene has been built.
    hidden.SetActive(false);
  });
  engine::SceneManager::LoadScene("Order");
  EXPECT_TRUE(journal.empty()) << "a load takes effect at the end of the frame";
  // The load happens at the end of this frame, so the new objects get Awake and OnEnable but no
  // Start or Update yet.
  stepper.Step();
  // Each object gets Awake and OnEnable together before the next one's turn, and a child follows
  // its parent ahead of the parent's next sibling.
  std::vector<std::string> expected{"A.Awake",  "A.OnEnable", "A1.Awake",
                                    "A1.OnEnable", "B.Awake", "B.OnEnable"};
  EXPECT_EQ(journal, expected);

  journal.clear();
  // First full frame of the scene: all three Starts come before any FixedUpdate, then Update, then
  // LateUpdate.
  stepper.Step();
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 3),
            (std::vector<std::string>{"A.Start", "A1.Start", "B.Start"}));
  EXPECT_LT(IndexOf("B.Start"), IndexOf("A.FixedUpdate"));
  EXPECT_LT(IndexOf("A.FixedUpdate"), IndexOf("A.Update"));
  EXPECT_LT(IndexOf("A.Update"), IndexOf("A.LateUpdate"));
  EXPECT_TRUE(Only("Awake").empty());
  EXPECT_EQ(IndexOf("Hidden.Awake"), journal.size());
}

TEST_F(LifecycleTest, ObjectShownLaterGetsAwakeThenStartInTheNextFrame) {
  auto& hidden = GameObject::Create("Hidden");
  // Deactivated before the probe is added, so its Awake is put off until the object is shown.
  hidden.SetActive(false);
  hidden.AddComponent<Probe>();
  stepper.Step(3);
  EXPECT_TRUE(journal.empty());

  // Awake and OnEnable run inside this call; Start waits for the next frame.
  hidden.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
  stepper.Step();
  EXPECT_EQ(Only("Start"), std::vector<std::string>{"Hidden.Start"});

  journal.clear();
  // Hiding and showing again gives OnDisable and OnEnable, but Awake and Start happen once in a
  // component's life.
  hidden.SetActive(false);
  hidden.SetActive(true);
  stepper.Step();
  EXPECT_EQ(journal.front(), "Hidden.OnDisable");
  EXPECT_TRUE(Only("Awake").empty());
  EXPECT_TRUE(Only("Start").empty());
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNeitherEnabledNorStarted) {
  engine::SceneManager::Register("Off", [](engine::Scene) {
    // Disabled while the scene is still being built, so before Awake is due.
    GameObject::Create("Off").AddComponent<Probe>().SetEnabled(false);
  });
  engine::SceneManager::LoadScene("Off");
  // The first step loads the scene and the second is the frame in which Start would have come.
  stepper.Step(2);
  EXPECT_EQ(journal, std::vector<std::string>{"Off.Awake"});
}

TEST_F(LifecycleTest, DestroyedInItsOwnAwakeGetsNothingMoreNorDoItsChildren) {
  engine::Template doomed("Doomed", [] () -> GameObject& {
    auto& root = GameObject::Create("Doomed");
    // The flag is set after AddComponent returns, which works because Awake is held back until the
    // template's builder is done.
    root.AddComponent<Probe>().destroyOwnObjectInAwake = true;
    root.AddComponent<Probe>();
    GameObject::Create("Child", &root.transform()).AddComponent<Probe>();
    return root;
  });
  GameObject* made = engine::Instantiate(doomed);
  // The object was destroyed during its own activation, so there is nothing to return.
  EXPECT_EQ(made, nullptr);
  stepper.Step(2);
  // A single entry is the proof: the second probe on the root would have written another
  // "Doomed.Awake", and the child its own line.
  EXPECT_EQ(journal, std::vector<std::string>{"Doomed.Awake"});
}

TEST_F(LifecycleTest, InstantiateRunsAwakeAndOnEnableBeforeItReturns) {
  engine::Template car("Car", [] () -> GameObject& {
    auto& root = GameObject::Create("Car");
    root.AddComponent<Probe>();
    return root;
  });
  GameObject* made = engine::Instantiate(car, engine::Vector3(1, 2, 3), engine::Quaternion::identity());
  ASSERT_NE(made, nullptr);
  // No step has run, so both callbacks came from within Instantiate.
  EXPECT_EQ(journal, (std::vector<std::string>{"Car.Awake", "Car.OnEnable"}));
  EXPECT_EQ(made->transform().position(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(made->scene(), engine::SceneManager::GetActiveScene());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndAfterItsDelay) {
  auto& now = GameObject::Create("Now");
  now.AddComponent<Probe>();
  auto& later = GameObject::Create("Later");
  later.AddComponent<Probe>();
  // Refs are used because the plain references would dangle once the objects are destroyed.
  engine::Ref<GameObject> nowRef(now), laterRef(later);
  stepper.Step();
  engine::Destroy(now);
  engine::Destroy(later, 0.5f);
  // Destroy only marks the object; it lives on until the end of the next step.
  EXPECT_TRUE(nowRef);
  stepper.Step();
  EXPECT_FALSE(nowRef);
  EXPECT_LT(IndexOf("Now.OnDisable"), IndexOf("Now.OnDestroy"));
  // With the step above this makes 0.48 s, just short of the 0.5 s delay; the next 0.06 s go past
  // it.
  stepper.StepFor(0.46);
  EXPECT_TRUE(laterRef);
  stepper.StepFor(0.06);
  EXPECT_FALSE(laterRef);
}

TEST_F(LifecycleTest, HidingAParentDisablesChildrenAndShowingItEnablesThemAgain) {
  auto& parent = GameObject::Create("P");
  auto& child = GameObject::Create("C", &parent.transform());
  child.AddComponent<Probe>();
  // Drops what adding the probe wrote, leaving just the effects of hiding and showing.
  journal.clear();
  parent.SetActive(false);
  EXPECT_EQ(journal, std::vector<std::string>{"C.OnDisable"});
  // The child's own flag stays on while its place in the hierarchy makes it inactive, which is why
  // showing the parent is enough to enable it again.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  EXPECT_EQ(journal.back(), "C.OnEnable");
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
  GameObject::Create("First").AddComponent<Probe>();
  auto& parent = GameObject::Create("Second");
  parent.AddComponent<Probe>();
  GameObject::Create("Third").AddComponent<Probe>();
  // Three probes over two frames make six updates; the first three are one frame in creation
  // order.
  stepper.Step(2);
  auto updates = Only("Update");
  ASSERT_EQ(updates.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(updates.begin(), updates.begin() + 3),
            (std::vector<std::string>{"First.Update", "Second.Update", "Third.Update"}));
}

// Uses no fixture, so the journal is not cleared here, and the test does not read it.
TEST(RefTest, EmptiesWhenItsTargetIsDestroyed) {
  engine::testing::Stepper stepper;
  auto& go = GameObject::Create("X");
  auto& probe = go.AddComponent<Probe>();
  engine::Ref<GameObject> goRef(go);
  engine::Ref<Probe> probeRef(probe);
  // A Ref converted to the base type follows the same target and must empty with it.
  engine::Ref<engine::Behaviour> base = probeRef;
  EXPECT_TRUE(goRef && probeRef && base);
  // Takes effect at once, without a step, and destroying the object also empties the refs to its
  // component.
  engine::DestroyImmediate(go);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(probeRef);
  EXPECT_FALSE(base);
  EXPECT_EQ(probeRef.get(), nullptr);
}

// Components that break off their object's activation from inside their own Awake.
class SelfDestroyer : public engine::Behaviour {
 public:
  void Awake() override {
    journal.push_back("SelfDestroyer.Awake");
    // Destroys this component alone; its object and the other components on it stay.
    engine::DestroyImmediate(*this);
  }
};

class SelfHider : public engine::Behaviour {
 public:
  void Awake() override {
    journal.push_back("SelfHider.Awake");
    // Hides the object in the middle of its activation, before the components behind this one have
    // had their turn.
    gameObject().SetActive(false);
  }
};

// The breaking component is added ahead of the probe in both halves, so the probe is the one still
// waiting when the activation is disturbed.
TEST_F(LifecycleTest, AnAwakeThatDestroysItsComponentOrHidesItsObjectKeepsTheOthersInLine) {
  auto& killed = GameObject::Create("Killed");
  // Kept inactive until both components are on it, so that one SetActive call activates them
  // together.
  killed.SetActive(false);
  killed.AddComponent<SelfDestroyer>();
  killed.AddComponent<Probe>();
  killed.SetActive(true);
  stepper.Step();
  // Losing a component does not stop the walk: the probe is awoken and then gets one full frame of
  // callbacks.
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "SelfDestroyer.Awake", "Killed.Awake", "Killed.OnEnable", "Killed.Start",
                         "Killed.FixedUpdate", "Killed.Update", "Killed.LateUpdate"}));
  // Removes the object before the journal is cleared, so neither its last callbacks nor later
  // updates show up in the second half.
  engine::DestroyImmediate(killed);

  journal.clear();
  auto& hidden = GameObject::Create("Hidden");
  hidden.SetActive(false);
  hidden.AddComponent<SelfHider>();
  hidden.AddComponent<Probe>();
  hidden.SetActive(true);
  stepper.Step();
  EXPECT_EQ(journal, std::vector<std::string>{"SelfHider.Awake"})
      << "an inactive object gets no Awake";
  journal.clear();
  // Showing it again awakens the probe that was passed over. SelfHider has had its Awake and does
  // not run it a second time, so the object stays visible.
  hidden.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
}

}  // namespace
