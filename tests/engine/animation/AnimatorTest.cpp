/*
 * Checks how an Animator stores parameters, logs calls and warns about bad ones. The tests start
 * from the same five parameters and read back three things: the parameter values, the calls() log
 * and the number of matching warning lines. Time matters just where a call's frame number is
 * checked; the other tests never step.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/testing/LogLines.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::Animator;
using engine::AnimatorCall;
using engine::AnimatorParameterType;

// Counts warnings that contain the fragment, so a quoted name picks out one parameter and a
// general phrase gathers them all.
int Warnings(const std::string& fragment) {
  return engine::testing::WarningCount(fragment);
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One parameter of each type and a second Bool; later checks rely on the total of five.
    animator.AddParameter("IsWalk", AnimatorParameterType::Bool);
    animator.AddParameter("IsRunning", AnimatorParameterType::Bool);
    animator.AddParameter("Speed", AnimatorParameterType::Float);
    animator.AddParameter("Lane", AnimatorParameterType::Int);
    animator.AddParameter("Jump", AnimatorParameterType::Trigger);
  }

  // Declared before the animator because members are built in order, so the stepper is in place
  // when the game object is created.
  engine::testing::Stepper stepper{0.02};
  Animator& animator = engine::GameObject::Create("Walker").AddComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersAreSetByNameOrByHashedId) {
  const int32_t isWalk = Animator::StringToHash("IsWalk");
  // This string is put together at run time, so the hash has to depend on the characters and not
  // on a literal's address.
  EXPECT_EQ(isWalk, Animator::StringToHash(std::string("Is") + "Walk"));
  EXPECT_NE(isWalk, Animator::StringToHash("IsRunning"));

  animator.SetBool(isWalk, true);
  animator.SetBool("IsRunning", true);
  animator.SetBool("IsRunning", false);
  animator.SetFloat("Speed", 1.5f);
  animator.SetInteger(Animator::StringToHash("Lane"), 3);
  animator.SetTrigger("Jump");

  EXPECT_TRUE(animator.GetBool("IsWalk"));
  EXPECT_FALSE(animator.GetBool(Animator::StringToHash("IsRunning")));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(animator.GetInteger("Lane"), 3);
  // A trigger that has been set reads as true through GetBool until it is reset.
  EXPECT_TRUE(animator.GetBool("Jump"));
  animator.ResetTrigger(Animator::StringToHash("Jump"));
  EXPECT_FALSE(animator.GetBool("Jump"));

  // Three SetBool calls, one each of SetFloat, SetInteger and SetTrigger, and the ResetTrigger
  // make seven; the getters leave no entry.
  ASSERT_EQ(animator.calls().size(), 7u);
  const AnimatorCall& first = animator.calls()[0];
  EXPECT_EQ(first.kind, AnimatorCall::Kind::SetBool);
  EXPECT_EQ(first.name, "IsWalk") << "a call by id records the parameter's name";
  // The log keeps the value as a float, so true is stored as 1.
  EXPECT_EQ(first.value, 1.0f);
  EXPECT_TRUE(first.applied);
  EXPECT_EQ(Warnings("Animator"), 0);
}

TEST_F(AnimatorTest, AMissingParameterChangesNothingAndWarnsOncePerName) {
  animator.SetBool("IsDancing", true);
  animator.SetBool("IsDancing", false);
  // A hashed id of an undeclared name falls under the same single warning as the name itself.
  animator.SetBool(Animator::StringToHash("IsDancing"), true);
  animator.SetFloat("Nope", 2.0f);

  EXPECT_FALSE(animator.GetBool("IsDancing"));
  EXPECT_FALSE(animator.HasParameter("IsDancing"));
  EXPECT_EQ(animator.parameters().size(), 5u);
  EXPECT_EQ(Warnings("'IsDancing' does not exist"), 1);
  EXPECT_EQ(Warnings("'Nope' does not exist"), 1);
  EXPECT_EQ(Warnings("does not exist"), 2) << "one per parameter, whether named or hashed";
  ASSERT_EQ(animator.calls().size(), 4u);
  // Calls that failed are still logged, marked as not applied.
  for (const AnimatorCall& c : animator.calls()) EXPECT_FALSE(c.applied);
}

TEST_F(AnimatorTest, ASetOfTheWrongTypeChangesNothing) {
  animator.SetFloat("IsWalk", 1.0f);
  // GetBool can read a trigger, but SetBool must not set one.
  animator.SetBool("Jump", true);
  EXPECT_FALSE(animator.GetBool("IsWalk"));
  EXPECT_FALSE(animator.GetBool("Jump"));
  EXPECT_EQ(Warnings("'IsWalk' is a Bool, not a Float"), 1);
  EXPECT_EQ(Warnings("'Jump' is a Trigger, not a Bool"), 1);
}

TEST_F(AnimatorTest, DeclaringAgainKeepsTheFirstDeclaration) {
  // Set to true first, so that a redeclaration which reset the value would show.
  animator.SetBool("IsWalk", true);
  animator.AddParameter("IsWalk", AnimatorParameterType::Bool);
  animator.AddParameter("IsWalk", AnimatorParameterType::Float);
  EXPECT_TRUE(animator.GetBool("IsWalk"));
  EXPECT_EQ(animator.parameters().size(), 5u);
  // Two redeclarations, one with the same type and one as Float, give one warning in all.
  EXPECT_EQ(Warnings("already declared as Bool"), 1);
}

TEST_F(AnimatorTest, PlayIsRecordedWithItsFrameAndTheSwitchesHoldWhileDisabled) {
  stepper.Step(3);
  animator.Play("Die");
  EXPECT_EQ(animator.currentState(), "Die");
  ASSERT_EQ(animator.calls().size(), 1u);
  EXPECT_EQ(animator.calls()[0].kind, AnimatorCall::Kind::Play);
  // Three steps have run, so the call carries frame 3.
  EXPECT_EQ(animator.calls()[0].frame, 3);

  // Parameters and speed must still take new values while the component is disabled.
  animator.SetEnabled(false);
  animator.SetBool("IsWalk", true);
  animator.SetSpeed(0.5f);
  EXPECT_TRUE(animator.GetBool("IsWalk"));
  EXPECT_FLOAT_EQ(animator.speed(), 0.5f);
  animator.ClearCalls();
  EXPECT_TRUE(animator.calls().empty());
}

}  // namespace
