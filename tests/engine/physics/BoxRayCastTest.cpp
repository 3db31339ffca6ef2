/*
 * Puts the same ray to BoxRayCast and to Bullet's single-object ray test and requires the two to
 * agree to the last bit. A row of the case table gives a box, a ray and the expected outcome. The
 * test checks that outcome first, then runs Bullet on an identical box and compares hit or miss,
 * fraction and normal. Rows that expect AskBullet stop after the outcome. Pruning rows need an
 * extra Bullet run beforehand, because their limit comes from the fraction Bullet itself reports.
 */
#include "engine/physics/BoxRayCast.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>

namespace engine {

// Stands in namespace engine because GoogleTest finds PrintTo through the namespace of the
// argument's type. Moved to the unnamed namespace below, it would not be picked up for an Outcome.
void PrintTo(BoxRayCast::Outcome outcome, std::ostream* os) {
  switch (outcome) {
    case BoxRayCast::Outcome::Miss:
      *os << "Miss";
      return;
    case BoxRayCast::Outcome::Hit:
      *os << "Hit";
      return;
    case BoxRayCast::Outcome::AskBullet:
      *os << "AskBullet";
      return;
  }
}

}  // namespace engine

namespace {

using engine::BoxRayCast;
using Outcome = BoxRayCast::Outcome;

// Where the nearest hit so far stands when the box is asked.
enum class Prune {
  None,        // the case's own value
  AtFraction,  // exactly at the box's own fraction: Bullet drops the hit
  JustAbove,   // one step above it: Bullet keeps it
};

struct Box {
  btVector3 half;  // without the margin
  btScalar margin;
  btMatrix3x3 basis;
  btVector3 origin;
};

struct Case {
  std::string name;
  Box box;
  btVector3 from;
  btVector3 to;
  Outcome expected;
  // Upper limit for the hit fraction, measured along the ray from its start; 1 admits the whole
  // ray. A prune setting other than None replaces this value.
  btScalar closest = 1;
  Prune prune = Prune::None;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

struct Answer {
  bool hit = false;
  btScalar fraction = 0;
  btVector3 normal{0, 0, 0};
};

// Bullet's own ray test of the box, as btCollisionWorld runs it for one object.
Answer Bullets(const Case& c, btScalar closest) {
  // Bullet calls addSingleResult when it accepts a hit, so an answer left at its defaults means a
  // miss. For a convex shape the normal arrives in world space already, so the bool is ignored and
  // the normal is stored as it comes.
  struct Collector : btCollisionWorld::RayResultCallback {
    Answer answer;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
      answer = {true, r.m_hitFraction, r.m_hitNormalLocal};
      return r.m_hitFraction;
    }
  } collector;
  collector.m_closestHitFraction = closest;
  // Picks Bullet's GJK convex cast. Without the flag Bullet uses its subsimplex cast, whose
  // results need not match in the last bits.
  collector.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  // The size given here is a placeholder. btBoxShape takes the margin out of the size it is given,
  // and setMargin recomputes the inner size, so the exact inner half extents have to be written
  // last. In another order rounding could change them.
  btBoxShape box(btVector3(1, 1, 1));
  box.setMargin(c.box.margin);
  box.setImplicitShapeDimensions(c.box.half);
  btCollisionObject object;
  object.setCollisionShape(&box);
  object.setWorldTransform(btTransform(c.box.basis, c.box.origin));
  btTransform from = btTransform::getIdentity();
  from.setOrigin(c.from);
  btTransform to = btTransform::getIdentity();
  to.setOrigin(c.to);
  btCollisionWorld::rayTestSingle(from, to, &object, &box, object.getWorldTransform(), collector);
  return collector.answer;
}

// Compares floats by pattern: == would let 0 and -0 pass as equal. The cast compiles only while
// btScalar is 32 bits wide.
std::uint32_t Bits(btScalar x) {
  return std::bit_cast<std::uint32_t>(x);
}

btMatrix3x3 Turn(const btVector3& axis, btScalar angle) {
  return btMatrix3x3(btQuaternion(axis.normalized(), angle));
}

const btMatrix3x3 kIdentity = btMatrix3x3::getIdentity();
// x to z, y to -x, z to y, with zeros of both signs.
const btMatrix3x3 kPermuted(-0.0f, -1, 0.0f, 0.0f, -0.0f, 1, 1, 0.0f, -0.0f);
constexpr btScalar kNaN = std::numeric_limits<btScalar>::quiet_NaN();
constexpr btScalar kInf = std::numeric_limits<btScalar>::infinity();
constexpr btScalar kM = 0.04f;  // the game's box margin

// Inner half 0.96 plus margin 0.04 puts the faces at 1 and rounds the edges. A ray along x at y =
// z = 0.985 runs 0.025 * sqrt(2), about 0.035, from the inner edge and hits; at 0.99 the distance
// is about 0.042, beyond the margin, and it misses.
const Box kUnit{{0.96f, 0.96f, 0.96f}, kM, kIdentity, {0, 0, 0}};
// Half height 0.46 + 0.04 = 0.5 around a centre at y -0.5, so the top face lies at y 0.
const Box kGround{{199.96f, 0.46f, 249.96f}, kM, kIdentity, {0, -0.5f, 100}};
// Recorded in play: a ramp, tilted about x.
const Box kRamp{{0x1.eb851ep-1f, 0x1.47ae14p-3f, 0x1.7d70a4p+2f},
                0x1.47ae14p-5f,
                btMatrix3x3(1, -0.0f, 0.0f, 0.0f, 0x1.fe3818p-1f, 0x1.555558p-4f, -0.0f,
                            -0x1.555558p-4f, 0x1.fe3818p-1f),
                {0.0f, 0x1.33e99p-2f, 0x1.07fbb2p+6f}};
const Box kTurned{{2, 0.5f, 1}, kM, Turn({0, 1, 0}, SIMD_PI / 4), {3, 0, -2}};
// A millionth of a radian leaves tiny nonzero terms off the diagonal, so the basis is close to the
// identity without being equal to it.
const Box kHairTurned{kUnit.half, kM, Turn({1, 0.3f, -0.2f}, 1e-6f), {0, 0, 0}};
// The turn stands the long side upright: the box reaches 3.04 along y and 0.54 along x. Its ray
// runs along x at y 2.9, which would pass well above the box if the turn were ignored.
const Box kQuarterTurned{{3, 0.5f, 1}, kM, Turn({0, 0, 1}, SIMD_HALF_PI), {0, 0, 0}};
const Box kPermutedBox{{3, 0.5f, 1}, kM, kPermuted, {0, 0, 0}};
const Box kOddlyTurned{{1.5f, 0.25f, 4}, 0.01f, Turn({0.3f, -0.8f, 0.5f}, 2.1f), {10, -3, 7}};
// Here the margin comes on top of a round 1000, so the top face is at y 0.04 and not at 0.
const Box kKilometre{{1000, 1000, 1000}, kM, kIdentity, {0, -1000, 0}};
const Box kMillimetre{{0.0008f, 0.0008f, 0.0008f}, 0.0002f, kIdentity, {0, 0, 0}};
// Half as thick as 1.2 mm against 12 mm for kSlab below. The same slanted ray goes at both, and
// the table expects a miss here and a hit there.
const Box kThinSlab{{50, 0.001f, 50}, 0.0002f, kIdentity, {0, 0, 0}};
const Box kSlab{{50, 0.01f, 50}, 0.002f, kIdentity, {0, 0, 0}};
// Nearly a ball, as the margin dwarfs the inner box. At x 0.3 the surface is at about 0.01 +
// sqrt(0.5² - 0.29²) = 0.42, well below the top at 0.51.
const Box kAllMargin{{0.01f, 0.01f, 0.01f}, 0.5f, kIdentity, {0, 0, 0}};
// Margin zero and the 1e-5 of kNearlySharp are a pair: one ray straight down on a face is expected
// to miss this box and to hit the other.
const Box kSharp{kUnit.half, 0, kIdentity, {0, 0, 0}};
const Box kNearlySharp{kUnit.half, 1e-5f, kIdentity, {0, 0, 0}};
// Around 40000 neighbouring floats are about 0.004 apart, coarser than the 1 mm at which Bullet's
// cast stops, so rounding shows here if the arithmetic is done in another order.
const Box kFarOut{{5, 1, 5}, kM, Turn({0, 1, 0}, 0.7f), {40000, 10, -30000}};
// Turned a right angle about y, exactly: the normal's zeros keep their signs.
const Box kRightAngled{{0.25f, 2, 3.25f},
                       0x1.1c9666p-3f,
                       btMatrix3x3(0.0f, 0.0f, 1, 0.0f, 1, 0.0f, -1, 0.0f, 0.0f),
                       {0, 0, 0}};
const Box kBeyondReach{kUnit.half, kM, kIdentity, {2e6f, 0, 0}};
const Box kInfiniteMargin{kUnit.half, kInf, kIdentity, {0, 0, 0}};

// Rays at the rounded unit box unless a box is named. Bullet's cast stops within 1 mm of the
// surface, which is why some rays that touch miss and some that pass by hit.
const Case kCases[] = {
    {"StraightDownOnAFace", kUnit, {0.3f, 3, -0.2f}, {0.3f, -3, -0.2f}, Outcome::Hit},
    {"StartingInside", kUnit, {0.1f, 0.2f, 0.3f}, {0.1f, 5, 0.3f}, Outcome::Miss},
    {"MovingAway", kUnit, {0, 2, 0}, {0, 5, 0}, Outcome::Miss},
    {"EndingShortOfTheBox", kUnit, {0, 5, 0}, {0, 1.01f, 0}, Outcome::Miss},
    {"EndingOnTheSurface", kUnit, {0, 5, 0}, {0, 1, 0}, Outcome::Miss},
    {"ThroughTheCorner", kUnit, {2, 2, 2}, {-2, -2, -2}, Outcome::Hit},
    {"DownPastTheInnerCorner", kUnit, {0.98f, 3, 0.96f}, {0.98f, -3, 0.96f}, Outcome::Hit},
    {"GrazingAnEdge", kUnit, {-3, 1, 1}, {3, 1, 1}, Outcome::Miss},
    {"JustInsideAnEdge", kUnit, {-3, 0.985f, 0.985f}, {3, 0.985f, 0.985f}, Outcome::Hit},
    {"JustOutsideAnEdge", kUnit, {-3, 0.99f, 0.99f}, {3, 0.99f, 0.99f}, Outcome::Miss},
    {"ParallelAlongTheRoundedFace", kUnit, {-3, 1, 0}, {3, 1, 0}, Outcome::Hit},
    {"ParallelInsideTheMargin", kUnit, {-3, 0.98f, 0}, {3, 0.98f, 0}, Outcome::Hit},
    {"VeryShort", kUnit, {0.2f, 1.00001f, 0.1f}, {0.2f, 0.99999f, 0.1f}, Outcome::Hit},
    {"ZeroLength", kUnit, {0.2f, 2, 0.1f}, {0.2f, 2, 0.1f}, Outcome::Miss},
    {"ZeroLengthOnTheSurface", kUnit, {0.2f, 1, 0.1f}, {0.2f, 1, 0.1f}, Outcome::Miss},
    {"NegativeZeros", kUnit, {-0.0f, 3, -0.0f}, {-0.0f, -3, -0.0f}, Outcome::Hit},
    {"VeryLong", kUnit, {0.5f, 50000, 0.25f}, {0.5f, -50000, 0.25f}, Outcome::Hit},
    {"SlantedFromAfar", kUnit, {-700, 900, 300}, {0.2f, 0.5f, -0.1f}, Outcome::Hit},
    {"PrunedAtItsOwnFraction",
     kUnit,
     {0.3f, 3, 0},
     {0.3f, -3, 0},
     Outcome::Miss,
     1,
     Prune::AtFraction},
    {"KeptJustAboveItsOwnFraction",
     kUnit,
     {0.3f, 3, 0},
     {0.3f, -3, 0},
     Outcome::Hit,
     1,
     Prune::JustAbove},
    {"NearestHitAtZero", kUnit, {0.3f, 3, 0}, {0.3f, -3, 0}, Outcome::Miss, 0},
    {"WheelOnTheGround",
     kGround,
     {0.41f, 0.4664f, 54.2384f},
     {0.41f, -0.2536f, 54.238f},
     Outcome::Hit},
    {"WheelOnARamp",
     kRamp,
     {0x1.66c464p-1f, 0x1.d2b1c8p-2f, 0x1.e7673ep+5f},
     {0x1.66ab5ep-1f, -0x1.8ad548p-3f, 0x1.e7c03cp+5f},
     Outcome::Hit,
     0x1.67cc94p-1f},
    {"Turned45Degrees", kTurned, {3.4f, 4, -2.3f}, {3.4f, -4, -2.3f}, Outcome::Hit},
    {"TurnedByAHairOnTheEdge", kHairTurned, {-3, 1, 1}, {3, 1, 1}, Outcome::Miss},
    {"TurnedByAHairInsideTheEdge",
     kHairTurned,
     {-3, 0.985f, 0.985f},
     {3, 0.985f, 0.985f},
     Outcome::Hit},
    {"QuarterTurnThroughAQuaternion",
     kQuarterTurned,
     {5, 2.9f, 0.2f},
     {-5, 2.9f, 0.2f},
     Outcome::Hit},
    {"ExactlyPermutedAxes", kPermutedBox, {0.2f, 5, -0.0f}, {0.2f, -5, -0.0f}, Outcome::Hit},
    {"OddlyTurnedThroughTheMiddle", kOddlyTurned, {14, 2, 3}, {6, -8, 11}, Outcome::Hit},
    {"OddlyTurnedFromAbove", kOddlyTurned, {10.5f, 2, 7}, {10.5f, -8, 7}, Outcome::Hit},
    {"KilometreBox", kKilometre, {12.5f, 30, -7}, {12.5f, -30, -7}, Outcome::Hit},
    {"MillimetreBox", kMillimetre, {0.0003f, 0.01f, 0}, {0.0003f, -0.01f, 0}, Outcome::Miss},
    {"ThinSlab", kThinSlab, {1, 1, 1}, {1.2f, -1, 1}, Outcome::Miss},
    {"Slab", kSlab, {1, 1, 1}, {1.2f, -1, 1}, Outcome::Hit},
    {"MarginLargerThanTheBox", kAllMargin, {0.3f, 3, 0}, {0.3f, -3, 0}, Outcome::Hit},
    {"NoMargin", kSharp, {0.5f, 3, 0.5f}, {0.5f, -3, 0.5f}, Outcome::Miss},
    {"TinyMargin", kNearlySharp, {0.5f, 3, 0.5f}, {0.5f, -3, 0.5f}, Outcome::Hit},
    {"FarFromTheOrigin", kFarOut, {40001, 20, -30002}, {40001, 0, -30002}, Outcome::Hit},
    {"NegativeZeroStartOnARightAngledBox",
     kRightAngled,
     {-0.0f, 0x1.28335cp+0f, 0x1.c42922p-2f},
     {-0.0f, 0x1.c44a0ep-2f, -0x1.4cb74p-1f},
     Outcome::Hit,
     0x1.8ad8eap-5f},
    {"BeyondTheReach", kBeyondReach, {2e6f, 3, 0}, {2e6f, -3, 0}, Outcome::AskBullet},
    {"NotANumber", kUnit, {kNaN, 3, 0}, {0, -3, 0}, Outcome::AskBullet},
    {"InfiniteMargin", kInfiniteMargin, {0, 3, 0}, {0, -3, 0}, Outcome::AskBullet},
};

class BoxRayCastTest : public ::testing::TestWithParam<Case> {};

TEST_P(BoxRayCastTest, AnswersBitForBitAsBulletsOwnTest) {
  const Case& c = GetParam();
  btScalar closest = c.closest;
  // The limit cannot be written in the table, as it has to be the exact float Bullet computes. A
  // ray from y 3 to -3 onto the face at 1 gives about 1/3; AtFraction uses that float itself,
  // JustAbove the next one up, roughly 3e-8 higher.
  if (c.prune != Prune::None) {
    const Answer own = Bullets(c, 1);
    ASSERT_TRUE(own.hit) << "pruning needs a hit to prune";
    closest = c.prune == Prune::AtFraction ? own.fraction : std::nextafter(own.fraction, 2.0f);
  }
  const BoxRayCast cast(c.box.half, c.box.margin, btTransform(c.box.basis, c.box.origin));
  Answer ours;
  const Outcome outcome = cast.Test(c.from, c.to, closest, ours.fraction, ours.normal);
  // Checked against the table before Bullet is asked, so a change in which rays are handed over to
  // Bullet shows up as a failure too.
  ASSERT_EQ(outcome, c.expected);
  // There is no answer of ours to compare, and Bullet is not run on the NaN and infinite rows.
  if (outcome == Outcome::AskBullet) return;
  const Answer bullets = Bullets(c, closest);
  ASSERT_EQ(outcome == Outcome::Hit, bullets.hit);
  // After a miss on both sides the fraction and normal carry no meaning, so they are not compared.
  if (!bullets.hit) return;
  EXPECT_EQ(Bits(ours.fraction), Bits(bullets.fraction))
      << ours.fraction << " " << bullets.fraction;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Bits(ours.normal[i]), Bits(bullets.normal[i]))
        << "normal[" << i << "] " << ours.normal[i] << " " << bullets.normal[i];
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(AwkwardRays, BoxRayCastTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

}  // namespace
