/*
 * Builds, applies and inverts 4x4 transforms. TRS composes object transforms directly, LookAt goes
 * through it, and the two projection builders fill their matrices from the view volume. Points go
 * through MultiplyPoint when a projection may be involved, or through the cheaper affine version
 * otherwise. Determinant and inverse share one double-precision adjugate routine. Code that writes
 * m directly relies on column-major order, while the call operator takes row first.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Vector4 Matrix4x4::GetColumn(int col) const {
  const Matrix4x4& a = *this;
  return {a(0, col), a(1, col), a(2, col), a(3, col)};
}

Vector4 Matrix4x4::GetRow(int row) const {
  const Matrix4x4& a = *this;
  return {a(row, 0), a(row, 1), a(row, 2), a(row, 3)};
}

void Matrix4x4::SetColumn(int col, Vector4 v) {
  for (int row = 0; row < 4; ++row) (*this)(row, col) = v[row];
}

void Matrix4x4::SetRow(int row, Vector4 v) {
  for (int col = 0; col < 4; ++col) (*this)(row, col) = v[col];
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
  Matrix4x4 r = identity();
  // Elements 12 to 14 are the top of the last column, where a column vector's w = 1 picks up the
  // translation.
  r.m[12] = v.x;
  r.m[13] = v.y;
  r.m[14] = v.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // Expects a unit quaternion; nothing is normalised here. For 90 degrees about z, z and w are
  // both about 0.7071, so r(1, 0) is 1 and r(0, 1) is -1: +x turns to +y.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r = identity();
  r(0, 0) = 1.0f - 2.0f * (y * y + z * z);
  r(0, 1) = 2.0f * (x * y - w * z);
  r(0, 2) = 2.0f * (x * z + w * y);
  r(1, 0) = 2.0f * (x * y + w * z);
  r(1, 1) = 1.0f - 2.0f * (x * x + z * z);
  r(1, 2) = 2.0f * (y * z - w * x);
  r(2, 0) = 2.0f * (x * z - w * y);
  r(2, 1) = 2.0f * (y * z + w * x);
  r(2, 2) = 1.0f - 2.0f * (x * x + y * y);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
  Matrix4x4 r = identity();
  r.m[0] = v.x;
  r.m[5] = v.y;
  r.m[10] = v.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
  Matrix4x4 r = Rotate(rot);
  for (int row = 0; row < 3; ++row) {
    // Scaling the rotation's columns equals Rotate * Scale without a full matrix product. Scaling
    // rows instead would apply the scale after the rotation.
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r.m[12] = pos.x;
  r.m[13] = pos.y;
  r.m[14] = pos.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  // The negated comparisons also reject a NaN fov or aspect.
  if (!(fov > 0.0f && fov < 180.0f) || !(aspect > 0.0f) || zNear == zFar) return identity();
  // Half the vertical angle sets the focal scale: 90 degrees gives f = 1.
  const float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
  // Starts from zero, not identity: r(3, 3) must stay 0 for clip w to equal view z.
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With near 1 and far 3 these two terms are 2 and -3. At z = 1 the result is -1 / 1 = -1, and at
  // z = 3 it is 3 / 3 = 1.
  r(2, 2) = (zFar + zNear) / (zFar - zNear);
  r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float zNear,
                                  float zFar) {
  if (left == right || bottom == top || zNear == zFar) return identity();
  Matrix4x4 r = identity();
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (zFar - zNear);
  // The offsets centre the box: left 0 and right 10 give scale 0.2 and offset -1, so x = 10 lands
  // on 1.
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 r = *this * Vector4(p, 1.0f);
  // A point with w = 0 has no finite projection; it is returned undivided rather than as
  // infinities.
  if (r.w == 0.0f) return r.xyz();
  return r.xyz() / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  // The bottom row is ignored, so a projection matrix gives wrong results here; use MultiplyPoint
  // for one.
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // Translation is left out and length is not preserved under scale. Surface normals under
  // non-uniform scale need the inverse transpose instead.
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

namespace {

// Cofactors of a 4x4 (row-major a[row][col]) through its 2x2 minors; returns the determinant
// and fills the adjugate, in double so near-singular transforms keep their digits.
double Adjugate(const double a[4][4], double adj[4][4]) {
  // s0 to s5 are the 2x2 minors of the top two rows, c0 to c5 those of the bottom two, over the
  // same column pairs. Each s is later paired with the c of the complementary columns.
  const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  // The cofactors are stored already transposed, so the inverse is adj / det with no further swap.
  adj[0][0] = a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3;
  adj[0][1] = -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3;
  adj[0][2] = a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3;
  adj[0][3] = -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3;
  adj[1][0] = -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1;
  adj[1][1] = a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1;
  adj[1][2] = -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1;
  adj[1][3] = a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1;
  adj[2][0] = a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0;
  adj[2][1] = -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0;
  adj[2][2] = a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0;
  adj[2][3] = -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0;
  adj[3][0] = -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0;
  adj[3][1] = a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0;
  adj[3][2] = -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0;
  adj[3][3] = a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0;
  // Laplace expansion along the top two rows.
  return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// Widens to double and turns column-major storage into the [row][col] layout Adjugate expects.
void ToRows(const Matrix4x4& m, double a[4][4]) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) a[row][col] = m(row, col);
}

}  // namespace

float Matrix4x4::determinant() const {
  double a[4][4], adj[4][4];
  ToRows(*this, a);
  return static_cast<float>(Adjugate(a, adj));
}

Matrix4x4 Matrix4x4::inverse() const {
  double a[4][4], adj[4][4];
  ToRows(*this, a);
  const double det = Adjugate(a, adj);
  // Compares with exact zero, not a tolerance, because small scales are still invertible: a
  // uniform scale of 0.001 has a determinant of only 1e-9.
  if (det == 0.0 || !std::isfinite(det)) return zero();
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(adj[row][col] / det);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
  return r;
}

// With column vectors b acts first, then a. The product is built in a separate matrix, so
// assigning it back to an operand works.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      r(row, col) = sum;
    }
  }
  return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  Vector4 r;
  for (int row = 0; row < 4; ++row) {
    r[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
  }
  return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) {
    // The tolerance is absolute. Above 16 neighbouring floats lie further apart than 1e-6, so
    // large entries must match exactly.
    if (std::fabs(a.m[i] - b.m[i]) > 1e-6f) return false;
  }
  return true;
}

}  // namespace engine
