#include "engine/physics/BoxRayCast.h"

#include <LinearMath/btMatrix3x3.h>

#include <cfloat>
#include <cmath>

namespace engine {
namespace {

// Bullet's own constants for this test (btGjkPairDetector, btGjkConvexCast, btConvexCast,
// btVoronoiSimplexSolver), float build.
constexpr btScalar kLarge = BT_LARGE_FLOAT;
constexpr btScalar kRelError2 = btScalar(1.0e-6);
constexpr int kMaxCastIterations = 32;
constexpr btScalar kCastRadius = btScalar(0.001);
constexpr btScalar kAllowedPenetration = btScalar(0);
constexpr btScalar kEqualVertexThreshold = 0.0001f;
constexpr btScalar kDegenerateVolume = btScalar(1e-4) * btScalar(1e-4);
constexpr btScalar kMinNormalLength2 = btScalar(0.0001);

// Bullet measures everything from the origin of the Minkowski difference.
const btVector3 kOrigin(0, 0, 0);

// Finite and no larger than the reach (so NaN is not within).
bool Within(btScalar x) {
  return std::fabs(x) <= BoxRayCast::kReach;
}
bool Within(const btVector3& v) {
  return Within(v.x()) && Within(v.y()) && Within(v.z());
}

// A search still going after this many steps (none on a box within the reach) is left to
// Bullet, whose own limit is far higher.
constexpr int kUnsettledIterations = 64;

// The box's corner farthest along a direction in its own frame, as Bullet's support picks it
// (+0 and -0 both take the positive side), moved into the frame of the pose.
SIMD_FORCE_INLINE btVector3 Support(const btVector3& half, const btVector3& direction,
                                    const btTransform& pose) {
  const btVector3 local = direction * pose.getBasis();
  const btVector3 corner(local.x() >= 0 ? half.x() : -half.x(),
                         local.y() >= 0 ? half.y() : -half.y(),
                         local.z() >= 0 ? half.z() : -half.z());
  return pose(corner);
}

// Bullet's closest point of a triangle to the origin: its barycentric weights, the vertices in
// use and the point itself.
struct Triangle {
  btVector3 point;
  btScalar weight[3];
  bool used[3];
};

void Set(Triangle& t, const btVector3& point, btScalar a, btScalar b, btScalar c, bool ua, bool ub,
         bool uc) {
  t.point = point;
  t.weight[0] = a;
  t.weight[1] = b;
  t.weight[2] = c;
  t.used[0] = ua;
  t.used[1] = ub;
  t.used[2] = uc;
}

void ClosestOnTriangle(const btVector3& a, const btVector3& b, const btVector3& c, Triangle& t) {
  const btVector3 ab = b - a;
  const btVector3 ac = c - a;
  const btVector3 ap = kOrigin - a;
  const btScalar d1 = ab.dot(ap);
  const btScalar d2 = ac.dot(ap);
  if (d1 <= btScalar(0.0) && d2 <= btScalar(0.0)) return Set(t, a, 1, 0, 0, true, false, false);
  const btVector3 bp = kOrigin - b;
  const btScalar d3 = ab.dot(bp);
  const btScalar d4 = ac.dot(bp);
  if (d3 >= btScalar(0.0) && d4 <= d3) return Set(t, b, 0, 1, 0, false, true, false);
  const btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= btScalar(0.0) && d1 >= btScalar(0.0) && d3 <= btScalar(0.0)) {
    const btScalar v = d1 / (d1 - d3);
    return Set(t, a + v * ab, 1 - v, v, 0, true, true, false);
  }
  const btVector3 cp = kOrigin - c;
  const btScalar d5 = ab.dot(cp);
  const btScalar d6 = ac.dot(cp);
  if (d6 >= btScalar(0.0) && d5 <= d6) return Set(t, c, 0, 0, 1, false, false, true);
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= btScalar(0.0) && d2 >= btScalar(0.0) && d6 <= btScalar(0.0)) {
    const btScalar w = d2 / (d2 - d6);
    return Set(t, a + w * ac, 1 - w, 0, w, true, false, true);
  }
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= btScalar(0.0) && (d4 - d3) >= btScalar(0.0) && (d5 - d6) >= btScalar(0.0)) {
    const btScalar w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return Set(t, b + w * (c - b), 0, 1 - w, w, false, true, true);
  }
  const btScalar denom = btScalar(1.0) / (va + vb + vc);
  const btScalar v = vb * denom;
  const btScalar w = vc * denom;
  Set(t, a + ab * v + ac * w, 1 - v - w, v, w, true, true, true);
}

// -1 for a flat tetrahedron, else whether the origin and d lie on opposite sides of abc.
int OutsideOfPlane(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d) {
  const btVector3 normal = (b - a).cross(c - a);
  const btScalar signp = (kOrigin - a).dot(normal);
  const btScalar signd = (d - a).dot(normal);
  if (signd * signd < kDegenerateVolume) return -1;
  return signp * signd < btScalar(0.);
}

// The weights and vertices in use of the nearest point of a tetrahedron's faces.
struct Tetrahedron {
  btScalar weight[4] = {0, 0, 0, 0};
  bool used[4] = {true, true, true, true};
  bool degenerate = false;
};

// One face's answer into the tetrahedron's, its vertices at corners i, j, k.
void TakeFace(const Triangle& t, int i, int j, int k, Tetrahedron& out) {
  out.weight[0] = out.weight[1] = out.weight[2] = out.weight[3] = 0;
  out.used[0] = out.used[1] = out.used[2] = out.used[3] = false;
  const int corner[3] = {i, j, k};
  for (int n = 0; n < 3; ++n) {
    out.weight[corner[n]] = t.weight[n];
    out.used[corner[n]] = t.used[n];
  }
}

// Bullet's answer: false when the origin is inside (or the tetrahedron flat).
bool ClosestOnTetrahedron(const btVector3* v, Tetrahedron& out) {
  const btVector3 &a = v[0], &b = v[1], &c = v[2], &d = v[3];
  const int abc = OutsideOfPlane(a, b, c, d);
  const int acd = OutsideOfPlane(a, c, d, b);
  const int adb = OutsideOfPlane(a, d, b, c);
  const int bdc = OutsideOfPlane(b, d, c, a);
  if (abc < 0 || acd < 0 || adb < 0 || bdc < 0) {
    out.degenerate = true;
    return false;
  }
  if (!abc && !acd && !adb && !bdc) return false;
  btScalar best = FLT_MAX;
  const auto face = [&](int outside, int i, int j, int k) {
    if (!outside) return;
    Triangle t;
    ClosestOnTriangle(v[i], v[j], v[k], t);
    const btVector3 q = t.point;
    const btScalar distance2 = (q - kOrigin).dot(q - kOrigin);
    if (!(distance2 < best)) return;
    best = distance2;
    TakeFace(t, i, j, k, out);
  };
  face(abc, 0, 1, 2);
  face(acd, 0, 2, 3);
  face(adb, 0, 3, 1);
  face(bdc, 1, 3, 2);
  return true;
}

}  // namespace

// The nearest contact of Bullet's point collector.
struct BoxRayCast::Contact {
  bool found = false;
  btScalar distance = kLarge;
  btVector3 normal{0, 0, 0};
};

// Bullet's Voronoi simplex, for a point against a box: every vertex has the same point on the
// ray's side, so only the box's points are kept.
struct BoxRayCast::Simplex {
  btVector3 w[4];
  btVector3 q[4];
  int count = 0;
  btVector3 lastW{kLarge, kLarge, kLarge};

  bool Holds(const btVector3& v) const {
    for (int i = 0; i < count; ++i)
      if (w[i].distance2(v) <= kEqualVertexThreshold) return true;
    return v == lastW;
  }

  void Add(const btVector3& v, const btVector3& boxPoint) {
    lastW = v;
    w[count] = v;
    q[count] = boxPoint;
    ++count;
  }

  void Remove(int index) {
    --count;
    w[index] = w[count];
    q[index] = q[count];
  }

  void Reduce(const bool used[4]) {
    if (count >= 4 && !used[3]) Remove(3);
    if (count >= 3 && !used[2]) Remove(2);
    if (count >= 2 && !used[1]) Remove(1);
    if (count >= 1 && !used[0]) Remove(0);
  }

  // The vector from the box's nearest point to the ray's, as Bullet's simplex works it out,
  // reduced to the vertices in use; false where Bullet's is not valid.
  bool Closest(const btVector3& p, btVector3& v) {
    switch (count) {
      case 1:
        v = p - q[0];
        return true;
      case 2:
        return OnSegment(p, v);
      case 3:
        return OnTriangle(p, v);
      case 4:
        return OnTetrahedron(p, v);
      default:
        return false;
    }
  }

 private:
  bool OnSegment(const btVector3& p, btVector3& v) {
    const btVector3 diff = kOrigin - w[0];
    const btVector3 segment = w[1] - w[0];
    btScalar t = segment.dot(diff);
    bool used[4] = {false, false, false, false};
    if (t > 0) {
      const btScalar dotVV = segment.dot(segment);
      if (t < dotVV) {
        t /= dotVV;
        used[0] = used[1] = true;
      } else {
        t = 1;
        used[1] = true;
      }
    } else {
      t = 0;
      used[0] = true;
    }
    const btVector3 nearA = p + t * (p - p);
    const btVector3 nearB = q[0] + t * (q[1] - q[0]);
    v = nearA - nearB;
    Reduce(used);
    return 1 - t >= btScalar(0.) && t >= btScalar(0.);
  }

  bool OnTriangle(const btVector3& p, btVector3& v) {
    Triangle t;
    ClosestOnTriangle(w[0], w[1], w[2], t);
    const btScalar* b = t.weight;
    const btVector3 nearA = p * b[0] + p * b[1] + p * b[2];
    const btVector3 nearB = q[0] * b[0] + q[1] * b[1] + q[2] * b[2];
    v = nearA - nearB;
    const bool used[4] = {t.used[0], t.used[1], t.used[2], false};
    Reduce(used);
    return b[0] >= btScalar(0.) && b[1] >= btScalar(0.) && b[2] >= btScalar(0.);
  }

  bool OnTetrahedron(const btVector3& p, btVector3& v) {
    Tetrahedron t;
    if (!ClosestOnTetrahedron(w, t)) {
      if (t.degenerate) return false;
      v.setValue(btScalar(0.), btScalar(0.), btScalar(0.));
      return true;
    }
    const btScalar* b = t.weight;
    const btVector3 nearA = p * b[0] + p * b[1] + p * b[2] + p * b[3];
    const btVector3 nearB = q[0] * b[0] + q[1] * b[1] + q[2] * b[2] + q[3] * b[3];
    v = nearA - nearB;
    Reduce(t.used);
    return b[0] >= btScalar(0.) && b[1] >= btScalar(0.) && b[2] >= btScalar(0.) &&
           b[3] >= btScalar(0.);
  }
};

BoxRayCast::BoxRayCast(const btVector3& halfExtents, btScalar margin, const btTransform& pose)
    : half_(halfExtents), margin_(margin), pose_(pose) {}

bool BoxRayCast::Covers(const btVector3& from, const btVector3& to) const {
  const btMatrix3x3& basis = pose_.getBasis();
  return Within(margin_) && Within(half_) && Within(basis[0]) && Within(basis[1]) &&
         Within(basis[2]) && Within(pose_.getOrigin()) && Within(from) && Within(to);
}

bool BoxRayCast::Separate(const btVector3& p, const btTransform& box, btVector3& axis) const {
  btScalar squared = kLarge;
  Simplex simplex;
  for (int iteration = 0; iteration < kUnsettledIterations; ++iteration) {
    const btVector3 q = Support(half_, axis, box);
    const btVector3 w = p - q;
    const btScalar delta = axis.dot(w);
    // Bullet stops here only for a point farther than 1e9 m, beyond the reach.
    if (delta > btScalar(0.0) && delta * delta > squared * kLarge) return false;
    // Nothing nearer: the vertex is known already, or it brings the axis no closer.
    if (simplex.Holds(w) || squared - delta <= squared * kRelError2) return true;
    simplex.Add(w, q);
    btVector3 next;
    if (!simplex.Closest(p, next)) return true;
    if (next.length2() < kRelError2) {
      axis = next;
      return true;
    }
    const btScalar previous = squared;
    squared = next.length2();
    if (previous - squared <= SIMD_EPSILON * previous) return true;
    axis = next;
    // A full simplex holds the origin, whose vector is zero and stopped above.
    if (simplex.count == 4) return false;
  }
  return false;
}

bool BoxRayCast::ClosestPoints(const btVector3& rayPoint, const btVector3& boxOrigin,
                               Contact& out) const {
  // Bullet works about the middle of the two origins.
  const btVector3 offset = (rayPoint + boxOrigin) * btScalar(0.5);
  btVector3 local = rayPoint;
  local -= offset;
  btTransform box(pose_.getBasis(), boxOrigin);
  box.getOrigin() -= offset;
  // The point's support is its origin, moved through an identity basis (so -0 turns +0).
  const btVector3 p(btScalar(0) + local.x(), btScalar(0) + local.y(), btScalar(0) + local.z());
  const btScalar margin = btScalar(0) + margin_;

  btVector3 axis(0, 1, 0);
  if (!Separate(p, box, axis)) return false;
  const btScalar length2 = axis.length2();
  // No direction to report.
  if (!(length2 > SIMD_EPSILON * SIMD_EPSILON)) return true;
  const btScalar rlen = btScalar(1.) / btSqrt(length2);
  btVector3 normal = axis;
  normal *= rlen;
  const btScalar distance = (btScalar(1.) / rlen) - margin;
  if (!(distance < 0 || distance * distance < kLarge)) return false;
  // Bullet's guard against a normal that points into the box: the deeper side wins.
  const btScalar back = (-normal).dot(p - Support(half_, -normal, box)) - margin;
  const btScalar front = normal.dot(p - Support(half_, normal, box)) - margin;
  if (back > front) normal *= -1;
  if (!(distance < out.distance)) return true;
  out.found = true;
  out.normal = normal;
  out.distance = distance;
  return true;
}

BoxRayCast::Outcome BoxRayCast::Cast(const btVector3& from, const btVector3& to, btScalar& fraction,
                                     btVector3& normal) const {
  const btVector3& origin = pose_.getOrigin();
  const btVector3 r = (to - from) - (origin - origin);
  btScalar lambda = 0;
  btScalar lastLambda = lambda;
  Contact contact;
  if (!ClosestPoints(from, origin, contact)) return Outcome::AskBullet;
  if (!contact.found) return Outcome::Miss;
  btScalar distance = contact.distance;
  btVector3 n = contact.normal;
  // Conservative advancement along the ray until the point touches the rounded box.
  for (int iterations = 1; distance > kCastRadius; ++iterations) {
    if (iterations > kMaxCastIterations) return Outcome::Miss;
    lambda = lambda - distance / r.dot(n);
    if (lambda > btScalar(1.) || lambda < btScalar(0.) || lambda <= lastLambda)
      return Outcome::Miss;
    lastLambda = lambda;
    btVector3 rayPoint(0, 0, 0);
    btVector3 boxOrigin(0, 0, 0);
    rayPoint.setInterpolate3(from, to, lambda);
    boxOrigin.setInterpolate3(origin, origin, lambda);
    if (!ClosestPoints(rayPoint, boxOrigin, contact)) return Outcome::AskBullet;
    if (contact.distance < btScalar(0.)) {
      fraction = lastLambda;
      normal = contact.normal;
      return Outcome::Hit;
    }
    n = contact.normal;
    distance = contact.distance;
  }
  // Moving away from the box, or along it.
  if (n.dot(r) >= -kAllowedPenetration) return Outcome::Miss;
  fraction = lambda;
  normal = n;
  return Outcome::Hit;
}

BoxRayCast::Outcome BoxRayCast::Test(const btVector3& from, const btVector3& to, btScalar closest,
                                     btScalar& fraction, btVector3& normal) const {
  if (!Covers(from, to)) return Outcome::AskBullet;
  btScalar f = 0;
  btVector3 n(0, 0, 0);
  const Outcome cast = Cast(from, to, f, n);
  if (cast != Outcome::Hit) return cast;
  // What Bullet's ray test takes of the cast: a normal of some length, nearer than the nearest.
  if (!(n.length2() > kMinNormalLength2) || !(f < closest)) return Outcome::Miss;
  n.normalize();
  fraction = f;
  normal = n;
  return Outcome::Hit;
}

}  // namespace engine
