#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Column-major 4x4 matrix acting on column vectors: m[col * 4 + row]. Points go as (x, y, z, 1).
//
// Camera convention: view space is the camera's own left-handed frame (+x right, +y up, +z along
// the view), so worldToCamera is simply the inverse of the camera's TRS. Perspective and
// Orthographic map that space to OpenGL clip space: x, y, z in [-1, 1] after the divide, z = -1 at
// the near plane and +1 at the far plane, and clip w = view z.
struct Matrix4x4 {
  float m[16] = {};

  constexpr Matrix4x4() = default;

  static constexpr Matrix4x4 zero() { return {}; }
  static constexpr Matrix4x4 identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }

  // Indices are clamped into 0..3.
  float& operator()(int row, int col) { return m[Index(row, col)]; }
  float operator()(int row, int col) const { return m[Index(row, col)]; }

  Vector4 GetColumn(int col) const;
  Vector4 GetRow(int row) const;
  void SetColumn(int col, Vector4 v);
  void SetRow(int row, Vector4 v);
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  static Matrix4x4 Translate(Vector3 v);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 v);
  // Scale, then rotate, then translate.
  static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
  // fov is vertical, in degrees. Bad input (fov or aspect <= 0, near == far) gives the identity.
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
  // A degenerate box gives the identity.
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear,
                                float zFar);
  // Object-to-world of something at `from` looking at `to` (not a view matrix: invert it for
  // one). Coincident points keep the plain orientation.
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

  // Transforms a point, dividing by w (needed for projections).
  Vector3 MultiplyPoint(Vector3 p) const;
  // Transforms a point by an affine matrix (no divide).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Transforms a direction: the upper 3x3 only.
  Vector3 MultiplyVector(Vector3 v) const;

  float determinant() const;
  // General inverse; a singular matrix gives the zero matrix.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;

 private:
  static constexpr int Clamp3(int i) { return i < 0 ? 0 : (i > 3 ? 3 : i); }
  static constexpr int Index(int row, int col) { return Clamp3(col) * 4 + Clamp3(row); }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
// Approximate, element by element within 1e-6.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
  return !(a == b);
}

}  // namespace engine
