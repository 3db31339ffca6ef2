/*
 * Runs levels with moving textures for a second of simulated time and collects the texture offsets
 * seen on the way. Each case names the object with the scroller, the objects that share its
 * material and the expected mode. The mode then decides the check: a flip must show exactly two
 * offsets, while a stepped scroll must make a plausible number of steps, each with a new offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "content/levels/ForkLiftLevel.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Stepper.h"
#include "game/props/tex_offset01.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using Mode = tex_offset01::ActionToPerform;

struct ScrollerCase {
  const char* name;
  leveltest::LevelCase level;
  // The object carrying the scroller, and those drawn with its material.
  const char* holder;
  // May differ from the holder: the arrow signs are two objects driven by a scroller on a third.
  std::vector<const char*> drawn;
  Mode mode;
};

void PrintTo(const ScrollerCase& c, std::ostream* out) {
  *out << c.name;
}

class ScrollingPropsTest : public ::testing::TestWithParam<ScrollerCase> {
 protected:
  engine::testing::Stepper stepper{1.0 / 60.0};
};

// The levels' moving textures run as the level is played: a stepped scroll keeps going one way,
// a flip shows both of its frames.
TEST_P(ScrollingPropsTest, TheTextureMovesWhileTheLevelIsPlayed) {
  const ScrollerCase& c = GetParam();
  ASSERT_TRUE(leveltest::StartLevel(stepper, c.level));
  engine::GameObject* holder = engine::GameObject::Find(c.holder);
  ASSERT_TRUE(holder);
  auto* scroller = holder->GetComponent<tex_offset01>();
  ASSERT_TRUE(scroller && scroller->Direction_mat);
  EXPECT_EQ(scroller->action_, c.mode);
  for (const char* name : c.drawn) {
    engine::GameObject* object = engine::GameObject::Find(name);
    ASSERT_TRUE(object) << name;
    // The scroller moves the material's offset, not the object, so an object with a material of
    // its own would stand still while the scroller's values still changed.
    EXPECT_EQ(object->GetComponent<engine::MeshRenderer>()->sharedMaterial, scroller->Direction_mat)
        << name;
  }

  const float before = scroller->offset;
  // A set, so frames between steps, which repeat the last offset, add nothing; its size is the
  // number of different offsets shown.
  std::set<std::pair<float, float>> shown;
  for (int frame = 0; frame < 60; ++frame) {
    stepper.Step();
    const engine::Vector2 offset = scroller->Direction_mat->mainTextureOffset;
    shown.insert({offset.x, offset.y});
  }
  if (c.mode == Mode::TextureOffsetLoop) {
    // Both frames must appear and nothing else. Comparing floats exactly works here, as 0 and 0.5
    // have exact binary forms.
    EXPECT_EQ(shown, (std::set<std::pair<float, float>>{{0.0f, 0.0f}, {0.5f, 0.0f}}));
    return;
  }
  // A step once a tenth of a second has gathered, the rest dropped: at 60 frames a second, a
  // step every sixth or seventh frame, always the same way.
  const float steps = (scroller->offset - before) / (scroller->scrollSpeed / 20.0f);
  // Sixty frames hold 8 full steps at seven frames each and 10 at six; the extra 0.1 on both sides
  // allows for float error.
  EXPECT_GE(steps, 7.9f);
  EXPECT_LE(steps, 10.1f);
  // Counts the starting offset plus one for each step: 9 steps give 10.5, cut to 10. The added
  // half makes the cast round, so 8.999 steps still give 10.
  EXPECT_EQ(shown.size(), static_cast<size_t>(steps + 1.5f)) << "a new offset at every step";
}

// The names become part of the test names, so they must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(Levels, ScrollingPropsTest,
                         ::testing::Values(ScrollerCase{"ForkLiftYardConveyor",
                                                        {"lvl5", false, content::kForkLiftLevel},
                                                        "ConveyorBelt",
                                                        {"ConveyorBelt"},
                                                        Mode::StutterScroll},
                                           ScrollerCase{"QuadBikeRiver",
                                                        {"lvl13", false, content::kQuadBikeLevel},
                                                        "River",
                                                        {"River"},
                                                        Mode::StutterScroll},
                                           ScrollerCase{"QuadBikeArrowSigns",
                                                        {"lvl13", false, content::kQuadBikeLevel},
                                                        "TrainSigns",
                                                        {"TrainSigns1", "TrainSigns2"},
                                                        Mode::TextureOffsetLoop}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
