/*
 * Checks that scenes load and unload at frame steps rather than inside the call that asks for it.
 * A scene is a name registered with a builder function, which creates the objects when the load is
 * activated. Tests request a load, step the frames, then look for the builder's objects by name.
 * Ref handles show whether one particular object still lives, which a name lookup cannot tell once
 * a scene has been built again.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

class SceneManagerTest : public ::testing::Test {
 protected:
  // The stepper is a member of the fixture, so it already exists when the builders are registered
  // here.
  void SetUp() override {
    SceneManager::Register("Level", [](engine::Scene) { GameObject::Create("LevelRoot"); });
    SceneManager::Register("Main", [](engine::Scene) {
      auto& root = GameObject::Create("MainRoot");
      GameObject::Create("MainChild", &root.transform());
    });
  }
  engine::testing::Stepper stepper{0.02};
};

TEST_F(SceneManagerTest, SingleLoadDestroysEverySceneButThePersistentOne) {
  SceneManager::LoadScene("Main");
  stepper.Step();
  engine::Ref<GameObject> child(GameObject::Find("MainChild"));
  auto& keeper = GameObject::Create("Keeper");
  engine::DontDestroyOnLoad(keeper);
  engine::Ref<GameObject> keeperRef(keeper);
  SceneManager::LoadSceneAsync("Level", engine::LoadSceneMode::Additive);
  stepper.Step(4);
  engine::Ref<GameObject> levelRoot(GameObject::Find("LevelRoot"));
  ASSERT_TRUE(child && levelRoot);

  // Loading Main again builds a second MainChild. The old Ref turns false while Find succeeds,
  // which shows that the objects were replaced and not kept.
  SceneManager::LoadScene("Main");
  stepper.Step();
  EXPECT_FALSE(child);
  EXPECT_FALSE(levelRoot);
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(SceneManager::GetSceneByName("Level").isLoaded());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  EXPECT_NE(GameObject::Find("MainChild"), nullptr);
}

TEST_F(SceneManagerTest, AsyncAdditiveLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  SceneManager::LoadScene("Main");
  stepper.Step();
  auto op = SceneManager::LoadSceneAsync("Level", engine::LoadSceneMode::Additive);
  op->SetAllowSceneActivation(false);
  bool completed = false;
  op->completed.AddListener([&] { completed = true; });
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  stepper.Step(10);
  // Progress stops at 0.9 for as long as activation is forbidden, and the builder has not run yet,
  // so LevelRoot cannot be found. Once allowed, a single step builds the scene and fires
  // completed.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("LevelRoot"), nullptr);

  op->SetAllowSceneActivation(true);
  stepper.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main") << "an additive load keeps the active scene";
}

TEST_F(SceneManagerTest, LoadsCompleteInOrderAndNeverInsideTheCall) {
  auto held = SceneManager::LoadSceneAsync("Main", engine::LoadSceneMode::Additive);
  held->SetAllowSceneActivation(false);
  auto later = SceneManager::LoadSceneAsync("Level", engine::LoadSceneMode::Additive);
  EXPECT_FALSE(later->isDone());
  // Loads form a queue: the later one is free to activate but still waits behind the held one.
  // After the release, each is given one step to finish.
  stepper.Step(5);
  EXPECT_FALSE(later->isDone()) << "nothing completes while an earlier load is held back";
  held->SetAllowSceneActivation(true);
  stepper.Step();
  EXPECT_TRUE(held->isDone());
  stepper.Step();
  EXPECT_TRUE(later->isDone());
}

TEST_F(SceneManagerTest, UnknownSceneLogsAnErrorAndNeverCompletes) {
  auto op = SceneManager::LoadSceneAsync("Nowhere", engine::LoadSceneMode::Additive);
  stepper.Step(5);
  // The caller still gets an operation object, but one that stays unfinished, so waiting for
  // isDone would go on for good.
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(engine::Debug::Contains("Nowhere"));
}

TEST_F(SceneManagerTest, UnloadRemovesTheScenesObjects) {
  SceneManager::LoadScene("Main");
  // Both loads are requested before the step, and that one step completes them. Level must be
  // additive, or it would replace Main and be the last scene left, which cannot be unloaded.
  SceneManager::LoadScene("Level", engine::LoadSceneMode::Additive);
  stepper.Step();
  engine::Ref<GameObject> levelRoot(GameObject::Find("LevelRoot"));
  ASSERT_TRUE(levelRoot);
  auto op = SceneManager::UnloadSceneAsync("Level");
  EXPECT_FALSE(op->isDone());
  stepper.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(levelRoot);
  EXPECT_FALSE(SceneManager::GetSceneByName("Level").IsValid());
}

// Makes a new object from its OnDestroy, as a careless level script might.
class Spawner : public engine::Behaviour {
 public:
  // Runs while the scene is being torn down, so the new object appears after the unload has begun.
  void OnDestroy() override { GameObject::Create("Spawned"); }
};

TEST_F(SceneManagerTest, ObjectsMadeWhileASceneIsUnloadedGoWithIt) {
  SceneManager::Register(
      "Spawning", [](engine::Scene) { GameObject::Create("Spawner").AddComponent<Spawner>(); });
  SceneManager::LoadScene("Spawning");
  stepper.Step();
  SceneManager::LoadScene("Main");
  stepper.Step();
  // An object created during the unload must not survive into Main, so the unload has to cover
  // late arrivals as well as the objects it started with.
  EXPECT_EQ(GameObject::Find("Spawned"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
}

TEST_F(SceneManagerTest, TheLastLoadedSceneIsNotUnloaded) {
  SceneManager::LoadScene("Main");
  stepper.Step();
  auto op = SceneManager::UnloadSceneAsync("Main");
  stepper.Step(2);
  // The refused unload leaves its operation unfinished and Main active, so new objects still have
  // a scene to belong to, as Loose shows.
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(engine::Debug::Contains("last one loaded"));
  EXPECT_TRUE(SceneManager::GetSceneByName("Main").isLoaded());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");

  auto& loose = GameObject::Create("Loose");
  EXPECT_EQ(loose.scene().name(), "Main");
}

}  // namespace
