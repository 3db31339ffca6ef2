#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Scaled and Sum treat quaternions as plain 4-D vectors; their results need normalising before use
// as rotations.
Quaternion Scaled(Quaternion q, float s) {
  return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Quaternion Sum(Quaternion a, Quaternion b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

float Length(Quaternion q) {
  return std::sqrt(Quaternion::Dot(q, q));
}

// sin(+-0) is +-0 and cos(+-0) is 1 exactly, so a zero angle (common in Euler) needs no call.
float Sin(float a) {
  return a == 0.0f ? a : std::sin(a);
}
float Cos(float a) {
  return a == 0.0f ? 1.0f : std::cos(a);
}

constexpr double kToDegrees = 180.0 / 3.14159265358979323846;

// What eulerAngles works out before its x and z: the matrix entries it reads and y in radians.
struct EulerY {
  double r00, r01, r12, r20, r21, cosX, ey;
};

EulerY EulerYOf(Quaternion q) {
  const Quaternion n = q.normalized();
  const double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
  // Entries of R = Ry * Rx * Rz: R12 = -sin x, (R02, R22) = cos x * (sin y, cos y).
  EulerY e{};
  e.r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  e.r01 = 2.0 * (qx * qy - qw * qz);
  const double r02 = 2.0 * (qx * qz + qw * qy);
  e.r12 = 2.0 * (qy * qz - qw * qx);
  e.r20 = 2.0 * (qx * qz - qw * qy);
  e.r21 = 2.0 * (qy * qz + qw * qx);
  const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  e.cosX = std::hypot(r02, r22);
  if (e.cosX > 1e-5) {
    e.ey = std::atan2(r02, r22);
  } else {
    // Looking straight up or down only y - z (or y + z) is defined: give it all to y.
    e.ey = e.r12 < 0.0 ? std::atan2(e.r01, e.r00) : std::atan2(-e.r01, e.r00);
  }
  return e;
}

// z from what is left once y is undone, so the three always rebuild this rotation.
double EulerZOf(const EulerY& e) {
  const double sy = std::sin(e.ey), cy = std::cos(e.ey);
  return std::atan2(sy * e.r21 - cy * e.r01, cy * e.r00 - sy * e.r20);
}

// Degrees in [0, 360); the float cast can round 359.99999 up to 360, which reads as 0.
float WrapDegrees(double degrees) {
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 below.
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  const auto f = static_cast<float>(r);
  return f >= 360.0f || f <= 0.0f ? 0.0f : f;
}

// The rotation whose basis columns are right, up, forward (orthonormal).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // For a rotation the trace is 4w² - 1, so s is 1 / (4w). The identity has trace 3, s = 0.25 and
  // w = 1.
  const float trace = r.x + u.y + f.z;
  if (trace > 0.0f) {
    const float s = 0.5f / std::sqrt(trace + 1.0f);
    return {(u.z - f.y) * s, (f.x - r.z) * s, (r.y - u.x) * s, 0.25f / s};
  }
  // Here w may be near zero, so divide by the largest of x, y and z instead. A half turn about x
  // gives s = 4 and x = 1.
  if (r.x > u.y && r.x > f.z) {
    const float s = 2.0f * std::sqrt(1.0f + r.x - u.y - f.z);
    return {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  }
  if (u.y > f.z) {
    const float s = 2.0f * std::sqrt(1.0f + u.y - r.x - f.z);
    return {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  }
  const float s = 2.0f * std::sqrt(1.0f + f.z - r.x - u.y);
  return {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  const float hx = x * Mathf::Deg2Rad * 0.5f;
  const float hy = y * Mathf::Deg2Rad * 0.5f;
  const float hz = z * Mathf::Deg2Rad * 0.5f;
  const Quaternion qx{Sin(hx), 0.0f, 0.0f, Cos(hx)};
  const Quaternion qy{0.0f, Sin(hy), 0.0f, Cos(hy)};
  const Quaternion qz{0.0f, 0.0f, Sin(hz), Cos(hz)};
  return qy * qx * qz;
}

Quaternion Quaternion::Euler(Vector3 euler) {
  return Euler(euler.x, euler.y, euler.z);
}

Vector3 Quaternion::eulerAngles() const {
  const EulerY e = EulerYOf(*this);
  const double ex = std::atan2(-e.r12, e.cosX);
  return {WrapDegrees(ex * kToDegrees), WrapDegrees(e.ey * kToDegrees),
          WrapDegrees(EulerZOf(e) * kToDegrees)};
}

float Quaternion::eulerAngleY() const {
  return WrapDegrees(EulerYOf(*this).ey * kToDegrees);
}

float Quaternion::eulerAngleZ() const {
  return WrapDegrees(EulerZOf(EulerYOf(*this)) * kToDegrees);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  const Vector3 a = axis.normalized();
  if (a.sqrMagnitude() == 0.0f) return identity();
  const float half = angle * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion n = normalized();
  const Vector3 v{n.x, n.y, n.z};
  const float length = v.magnitude();
  // Covers 0 to 360: a quaternion with negative w reports the long way round, above 180.
  angle = 2.0f * std::atan2(length, n.w) * Mathf::Rad2Deg;
  // Without a measurable rotation the axis is arbitrary; right keeps it unit length.
  axis = length > 1e-7f ? v / length : Vector3::right();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  const Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  // Up cross forward gives right in this left-handed frame.
  const Vector3 r = Vector3::Cross(upwards.normalized(), f);
  // Forward parallel to upwards leaves no right axis, so take the shortest turn from +z.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  const Vector3 right = r.normalized();
  // Up is recomputed from the other two because upwards need not be perpendicular to forward, and
  // FromBasis needs an orthonormal basis.
  return FromBasis(right, Vector3::Cross(f, right), f).normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  const float d = Vector3::Dot(a, b);
  // Near opposite directions both the cross product and 1 + d approach zero, leaving nothing
  // reliable to normalise below.
  if (d < -0.999999f) {
    // Opposite: any perpendicular axis works; prefer turning about up.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // When a lies along the x axis the first cross product vanishes.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin of the angle and 1 + d is 1 + cos, which normalise to the
  // sine and cosine of half the angle. At 90 degrees both are 1, giving 0.7071 each.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float n = Dot(q, q);
  if (n < 1e-20f) return identity();
  // Dividing by the squared length makes this a true inverse for non-unit input too.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const Quaternion r = Inverse(a) * b;
  const float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // fabs treats q and -q alike, keeping the result within 0 to 180. atan2 stays accurate at small
  // angles, where acos would not.
  return 2.0f * std::atan2(v, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = a.normalized();
  b = b.normalized();
  if (Dot(a, b) < 0.0f) b = Scaled(b, -1.0f);
  // The angle between the two as 4-D vectors, accurate also when they are close.
  const Quaternion diff = Sum(a, Scaled(b, -1.0f));
  const Quaternion sum = Sum(a, b);
  // For unit vectors the two lengths are 2 sin and 2 cos of half the angle between them.
  const float theta = 2.0f * std::atan2(Length(diff), Length(sum));
  const float sinTheta = std::sin(theta);
  // The weights below divide by sinTheta; at such small angles the straight blend is practically
  // the same.
  if (sinTheta < 1e-6f) return LerpUnclamped(a, b, t);
  // At theta = 60 degrees and t = 0.5 both weights are about 0.577.
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize(Sum(Scaled(a, wa), Scaled(b, wb)));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = Scaled(b, -1.0f);
  // Blends along the chord, so the turning speed is not constant over t.
  return Normalize(Sum(Scaled(a, 1.0f - t), Scaled(b, t)));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Also keeps the division by angle below away from zero.
  if (angle < 1e-4f) return to;
  // From 90 degrees with a step of 30, 60 remain and t is 1/3. A negative step turns away from to,
  // until they are 180 degrees apart.
  const float remaining = Mathf::Clamp(angle - maxDegreesDelta, 0.0f, 180.0f);
  return SlerpUnclamped(from, to, (angle - remaining) / angle);
}

bool operator==(Quaternion a, Quaternion b) {
  // For unit quaternions the dot is the cosine of half the angle between them, so rotations within
  // about 0.16 degrees compare equal, as do q and -q.
  return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

}  // namespace engine
