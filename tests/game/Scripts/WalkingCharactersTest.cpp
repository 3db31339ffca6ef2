#include "game/Scripts/WalkingCharacters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::GameObject;

constexpr double kFrame = 0.02;

TEST(WalkingCharactersTest, SetsEveryListedFigureWalkingOnTheFirstFrame) {
  engine::testing::Stepper stepper{kFrame};
  std::vector<engine::Animator*> figures;
  auto& holder = GameObject::Create("WalkingCharacters");
  auto& walking = holder.AddComponent<WalkingCharacters>();
  for (int i = 0; i < 3; ++i) {
    auto& animator =
        GameObject::Create("Figure" + std::to_string(i)).AddComponent<engine::Animator>();
    animator.AddParameter("IsWalk", engine::AnimatorParameterType::Bool);
    figures.push_back(&animator);
    walking.characterWalk_On.emplace_back(&animator);
  }
  walking.characterWalk_On.emplace_back(nullptr);
  auto& gone = GameObject::Create("Gone").AddComponent<engine::Animator>();
  walking.characterWalk_On.emplace_back(&gone);
  engine::DestroyImmediate(gone.gameObject());
  auto& second = GameObject::Create("Second").AddComponent<WalkingCharacters>();
  EXPECT_FALSE(figures[0]->GetBool("IsWalk")) << "not before the first frame";

  stepper.Step();
  for (const engine::Animator* figure : figures) EXPECT_TRUE(figure->GetBool("IsWalk"));
  EXPECT_EQ(walking.isWalk, engine::Animator::StringToHash("IsWalk"));
  EXPECT_EQ(WalkingCharacters::Instance.get(), &walking) << "the first one claims it";
  EXPECT_NE(WalkingCharacters::Instance.get(), &second);
}

}  // namespace
