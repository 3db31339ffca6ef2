#pragma once

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine {

// The exact ray test Bullet runs against a lone box (btGjkConvexCast of a point against the box,
// as btCollisionWorld's ray test sets it up), worked step for step with the very same
// arithmetic, so it gives the same bits. The wheels ask it every fixed step: here it costs no
// virtual call, and none of the bookkeeping whose results Bullet throws away (the hit point,
// the point shape's side, the overlap pre-check that only a penetration solver would use).
class BoxRayCast {
 public:
  // The box as Bullet's support reads it: half extents without the margin, the margin and the
  // world pose.
  BoxRayCast(const btVector3& halfExtents, btScalar margin, const btTransform& pose);

  enum class Outcome {
    Miss,
    Hit,
    // Inputs, or turns of the test, whose answer is not known to match Bullet's (values that
    // are not finite or beyond kReach, a search that does not settle): ask Bullet.
    AskBullet,
  };

  // Coordinates and sizes, in metres, up to which the test is known to match Bullet's.
  static constexpr btScalar kReach = 1e6f;

  // What Bullet's ray test reports for the ray from..to while the nearest hit so far is at
  // `closest`: on a hit, the fraction and the unit world normal it adds.
  Outcome Test(const btVector3& from, const btVector3& to, btScalar closest, btScalar& fraction,
               btVector3& normal) const;

 private:
  struct Contact;
  struct Simplex;

  bool Covers(const btVector3& from, const btVector3& to) const;
  // Bullet's GJK loop for the ray's point p against the box: the separating axis it settles
  // on. False where it takes a turn not known to match Bullet's, as below.
  bool Separate(const btVector3& p, const btTransform& box, btVector3& axis) const;
  // Bullet's closest points into its point collector.
  bool ClosestPoints(const btVector3& rayPoint, const btVector3& boxOrigin, Contact& out) const;
  Outcome Cast(const btVector3& from, const btVector3& to, btScalar& fraction,
               btVector3& normal) const;

  btVector3 half_;
  btScalar margin_;
  btTransform pose_;
};

}  // namespace engine
