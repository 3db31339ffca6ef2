/*
 * Checks that a memo of ray answers gives one back only for an equal key, drops the oldest when
 * full and holds nothing after Clear. Scene builds keys for vertical rays from its object's
 * present state, and AnswerAt makes up answers whose fraction tells them apart, so no ray is cast.
 */
#include "engine/physics/RayMemo.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

namespace {

using engine::RayMemo;

constexpr int kGjk = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// A lone box and the rays of a few wheels over it.
struct Scene {
  // Bullet takes half extents, so the box is 4 by 1 by 4. Declared before object, it outlives the
  // pointer object keeps.
  btBoxShape box{btVector3(2, 0.5f, 2)};
  btCollisionObject object;
  Scene() { object.setCollisionShape(&box); }

  RayMemo::Key KeyOf(float x, float closest = 1.0f, int flags = kGjk) const {
    RayMemo::Key key;
    EXPECT_TRUE(RayMemo::KeyFor(object, {x, 2, 0}, {x, -2, 0}, closest, flags, key));
    return key;
  }
};

RayMemo::Answer AnswerAt(float fraction) {
  return {true, btVector3(0, 1, 0), fraction};
}

TEST(RayMemoTest, GivesBackWhatWasKeptForTheVeryKeyAndNothingForAnyOther) {
  Scene scene;
  RayMemo memo;
  // More than the memo holds: the oldest go first.
  const int kept = 20;
  for (int i = 0; i < kept; ++i) memo.Keep(scene.KeyOf(0.1f * i), AnswerAt(0.01f * i));
  for (int i = 0; i < kept; ++i) {
    const RayMemo::Answer* found = memo.Find(scene.KeyOf(0.1f * i));
    // With 20 kept and 16 held, i = 0 to 3 are gone and 4 to 19 remain.
    if (i < kept - 16) {
      EXPECT_EQ(found, nullptr) << i << " was pushed out";
      continue;
    }
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->fraction, 0.01f * i) << i;
  }
  // The same product as the loop's for i = 19, so each lookup below misses only for the part it
  // changes.
  const float last = 0.1f * (kept - 1);
  EXPECT_EQ(memo.Find(scene.KeyOf(last, 0.5f)), nullptr) << "another nearest hit so far";
  EXPECT_EQ(memo.Find(scene.KeyOf(last, 1.0f, 0)), nullptr) << "other flags";
  memo.Keep(scene.KeyOf(0.0f), AnswerAt(0.5f));
  EXPECT_NE(memo.Find(scene.KeyOf(0.0f)), nullptr);
  EXPECT_EQ(memo.Find(scene.KeyOf(-0.0f)), nullptr) << "-0 is not +0";
  scene.object.getWorldTransform().setOrigin({0, 1e-6f, 0});
  EXPECT_EQ(memo.Find(scene.KeyOf(last)), nullptr) << "the box moved";

  memo.Clear();
  // Back at the origin the key matches the one kept earlier, so the miss is down to Clear and not
  // the move.
  scene.object.getWorldTransform().setOrigin({0, 0, 0});
  EXPECT_EQ(memo.Find(scene.KeyOf(last)), nullptr) << "cleared";
  memo.Keep(scene.KeyOf(last), AnswerAt(0.25f));
  ASSERT_NE(memo.Find(scene.KeyOf(last)), nullptr);
  EXPECT_EQ(memo.Find(scene.KeyOf(last))->fraction, 0.25f);
}

TEST(RayMemoTest, OnlyALoneBoxHasAKey) {
  btSphereShape ball(1.0f);
  btCollisionObject object;
  object.setCollisionShape(&ball);
  RayMemo::Key key;
  EXPECT_FALSE(RayMemo::KeyFor(object, {0, 2, 0}, {0, -2, 0}, 1.0f, kGjk, key));
}

}  // namespace
