#include "game/props/tex_offset01.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"

namespace {

using Mode = tex_offset01::ActionToPerform;

// Never written by the scroller: a frame that leaves the offset alone shows it.
const engine::Vector2 kUntouched{0.9f, 0.9f};
constexpr float kTolerance = 1e-5f;

struct Scroller {
  explicit Scroller(Mode mode) {
    material->mainTextureOffset = kUntouched;
    auto& object = engine::GameObject::Create("Sign");
    component = &object.AddComponent<tex_offset01>();
    component->action_ = mode;
    component->Direction_mat = material;
  }
  engine::Vector2 offset() const { return material->mainTextureOffset; }

  std::shared_ptr<engine::Material> material = engine::Material::Create("Arrows");
  tex_offset01* component = nullptr;
};

struct StutterCase {
  const char* name;
  double frameTime;
  float timeScale;
  int frames;
  float scrollSpeed;
  // Steps taken by the end; 0 means the offset was never written.
  int steps;
};

void PrintTo(const StutterCase& c, std::ostream* out) {
  *out << c.name;
}

class StutterScrollTest : public ::testing::TestWithParam<StutterCase> {};

// The scroll moves by a twentieth of scrollSpeed once a step time has gathered, at most once
// a frame, dropping the time beyond the step.
TEST_P(StutterScrollTest, StepsByATwentiethOfTheSpeedOncePerGatheredStep) {
  const StutterCase& c = GetParam();
  engine::testing::Stepper stepper{c.frameTime};
  Scroller scroller(Mode::StutterScroll);
  scroller.component->scrollSpeed = c.scrollSpeed;
  engine::Time::SetTimeScale(c.timeScale);
  stepper.Step(c.frames);

  if (c.steps == 0) {
    EXPECT_EQ(scroller.offset(), kUntouched);
    return;
  }
  const float expected = static_cast<float>(c.steps) * c.scrollSpeed / 20.0f;
  EXPECT_NEAR(scroller.offset().x, expected, kTolerance);
  EXPECT_EQ(scroller.offset().y, 0.0f);
  EXPECT_NEAR(scroller.component->offset, expected, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StutterScrollTest,
    ::testing::Values(
        // 0.03 s frames: 0.12 s gathered every fourth frame, 0.02 s of it dropped.
        StutterCase{"TenStepsInFortyFrames", 0.03, 1.0f, 40, -0.15f, 10},
        StutterCase{"NothingBeforeTheFirstStep", 0.03, 1.0f, 3, -0.15f, 0},
        // Four frames a second: a step every frame, so 2 s scroll 8 steps, not 20.
        StutterCase{"ALowFrameRateScrollsSlower", 0.25, 1.0f, 8, -0.15f, 8},
        StutterCase{"TimeScaleZeroFreezesIt", 0.03, 0.0f, 40, -0.15f, 0},
        StutterCase{"HalfTimeScaleHalvesIt", 0.03, 0.5f, 40, -0.15f, 5},
        StutterCase{"APositiveSpeedRunsTheOtherWay", 0.03, 1.0f, 40, 0.1f, 10}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoopCase {
  const char* name;
  bool upperBlock;
  float timeStep;
  double frameTime;
  // What each frame shows: 'A' the first frame, 'B' the second, 'L' the lower block.
  const char* frames;
};

void PrintTo(const LoopCase& c, std::ostream* out) {
  *out << c.name;
}

class TextureOffsetLoopTest : public ::testing::TestWithParam<LoopCase> {};

engine::Vector2 Shown(char frame, const tex_offset01& scroller) {
  switch (frame) {
    case 'A':
      return {scroller.firstOffset, 0.0f};
    case 'B':
      return {scroller.secondOffset, 0.0f};
    default:
      return {scroller.secondOffset, 0.5f};
  }
}

TEST_P(TextureOffsetLoopTest, FlipsBetweenTheTwoFramesOnGameTime) {
  const LoopCase& c = GetParam();
  engine::testing::Stepper stepper{c.frameTime};
  Scroller scroller(Mode::TextureOffsetLoop);
  scroller.component->UpperBlock = c.upperBlock;
  scroller.component->timeStep_ = c.timeStep;
  scroller.component->firstOffset = 0.25f;
  const std::string frames = c.frames;
  for (size_t i = 0; i < frames.size(); ++i) {
    stepper.Step();
    const engine::Vector2 expected = Shown(frames[i], *scroller.component);
    EXPECT_NEAR(scroller.offset().x, expected.x, kTolerance) << "frame " << i + 1;
    EXPECT_NEAR(scroller.offset().y, expected.y, kTolerance) << "frame " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureOffsetLoopTest,
    ::testing::Values(
        // The timer grows 0.015 a frame: six frames (0.18 s) of the first frame, then eight of
        // the second (the last, past 0.2, leaves it showing), then the timer starts again.
        LoopCase{"UpperBlockFlipsAboutEveryFifthOfASecond", true, 0.1f, 0.03,
                 "AAAAAABBBBBBBBAAAAAABBBBBBBB"},
        LoopCase{"ALowerBlockShowsItsSecondFrameThroughout", false, 0.1f, 0.03,
                 "LLLLLLLLLLLLLLLLLLLLLLLLLLLL"},
        // The timer lands on the step exactly in the second frame: that frame changes nothing.
        LoopCase{"AFrameExactlyOnTheStepKeepsThePreviousFrame", true, 0.125f, 0.125, "AABBAABB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextureOffsetLoopPauseTest, TimeScaleZeroHoldsTheFrameShown) {
  engine::testing::Stepper stepper{0.03};
  Scroller scroller(Mode::TextureOffsetLoop);
  stepper.Step(8);
  ASSERT_EQ(scroller.offset(), engine::Vector2(0.5f, 0.0f));
  engine::Time::SetTimeScale(0.0f);
  stepper.Step(40);
  EXPECT_EQ(scroller.offset(), engine::Vector2(0.5f, 0.0f));
  EXPECT_NEAR(scroller.component->tmp, 0.12f, kTolerance) << "the timer stands still";
  engine::Time::SetTimeScale(1.0f);
  stepper.Step(6);
  EXPECT_EQ(scroller.offset(), engine::Vector2(0.5f, 0.0f)) << "the second frame goes on";
  stepper.Step(2);
  EXPECT_EQ(scroller.offset(), engine::Vector2(0.0f, 0.0f));
}

TEST(TextureOffsetScrollerTest, WithoutAMaterialItWarnsAndDoesNothing) {
  engine::testing::Stepper stepper{0.03};
  engine::Debug::ClearLines();
  auto& object = engine::GameObject::Create("BareSign");
  auto& scroller = object.AddComponent<tex_offset01>();
  stepper.Step(10);
  EXPECT_TRUE(engine::Debug::Contains("tex_offset01: no material to move on 'BareSign'"));
  EXPECT_EQ(scroller.tmp, 0.0f);
  EXPECT_EQ(scroller.offset, 0.0f);
}

}  // namespace
