/*
 * Checks 4x4 matrices by comparing them with the same work done by vectors and quaternions, and by
 * multiplying them with their inverses. Matrices apply to column vectors, so in a product the
 * rightmost factor acts first. The later tests cover projection and the camera, where +z is
 * forward and visible depth maps to -1 at the near plane and 1 at the far one.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
  // Stops at the first entry outside the tolerance and reports its row, column and both values.
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (std::fabs(a(row, col) - b(row, col)) > tolerance) {
        return ::testing::AssertionFailure()
               << "(" << row << ", " << col << "): " << a(row, col) << " vs " << b(row, col);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  // Compares the distance between the points, so the tolerance covers all three axes together.
  if ((a - b).magnitude() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST(Matrix4x4, TrsTimesInverseIsIdentityAndPointsMapAsTheParts) {
  const Vector3 pos{10, -3, 25};
  const Quaternion rot = Quaternion::Euler(30, 45, 60);
  const Vector3 scale{2, 3, 0.5f};
  const Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
  EXPECT_TRUE(NearMatrix(trs * trs.inverse(), Matrix4x4::identity(), 1e-5f));
  EXPECT_TRUE(NearMatrix(trs.inverse() * trs, Matrix4x4::identity(), 1e-5f));
  EXPECT_TRUE(NearMatrix(
      trs, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale), 1e-6f));

  const Vector3 p{1, 2, 3};
  // Scale comes first, then rotation, then translation. Another order would give a different point
  // because the scale is uneven.
  const Vector3 expected = pos + rot * Vector3::Scale(scale, p);
  EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
  EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
  // Directions take the scale and rotation but not the position.
  EXPECT_TRUE(Near(trs.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
  EXPECT_TRUE(Near(trs.inverse().MultiplyPoint(expected), p));
  EXPECT_EQ(trs.GetColumn(3), Vector4(pos, 1.0f));
  EXPECT_EQ(trs.GetRow(3), Vector4(0, 0, 0, 1));
  EXPECT_EQ(trs.GetPosition(), pos);
  EXPECT_TRUE(NearMatrix(trs.transpose().transpose(), trs, 0.0f));
  // Rotation and translation leave volume alone, so the determinant is the product of the scales:
  // 2 * 3 * 0.5 = 3.
  EXPECT_NEAR(trs.determinant(), 3.0f, 1e-4f);
}

TEST(Matrix4x4, GeneralAndSingularInverse) {
  // A projection's last row is not (0, 0, 0, 1), so an inverse that relied on that row would fail
  // here.
  const Matrix4x4 proj = Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 1000.0f);
  EXPECT_TRUE(NearMatrix(proj * proj.inverse(), Matrix4x4::identity(), 1e-4f));
  Matrix4x4 singular = Matrix4x4::identity();
  singular(2, 2) = 0.0f;
  // Flattening z makes the determinant 0. The zero matrix is the answer for a matrix with no
  // inverse.
  EXPECT_EQ(singular.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
  const float fov = 60.0f, aspect = 16.0f / 9.0f, zNear = 0.3f, zFar = 100.0f;
  const Matrix4x4 proj = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // Half the visible height at distance 1, about 0.577. At distance 10 the top edge is therefore
  // at 5.77, which must land on y = 1.
  const float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);

  const Vector3 onAxis = proj.MultiplyPoint({0, 0, 10});
  EXPECT_NEAR(onAxis.x, 0.0f, 1e-6f);
  EXPECT_NEAR(onAxis.y, 0.0f, 1e-6f);
  EXPECT_GT(onAxis.z, -1.0f);
  EXPECT_LT(onAxis.z, 1.0f);
  EXPECT_NEAR(proj.MultiplyPoint({0, 0, zNear}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(proj.MultiplyPoint({0, 0, zFar}).z, 1.0f, 1e-4f);
  EXPECT_TRUE(Near(proj.MultiplyPoint({0, halfHeight * 10, 10}), {0, 1, onAxis.z}));
  EXPECT_TRUE(Near(proj.MultiplyPoint({halfHeight * aspect * 10, 0, 10}), {1, 0, onAxis.z}));
  // w holds the distance ahead of the camera, and MultiplyPoint divides by it to make far things
  // smaller.
  EXPECT_NEAR((proj * Vector4(0, 0, 10, 1)).w, 10.0f, 1e-5f);

  // A zero aspect or equal planes would divide by zero, so the identity is returned.
  EXPECT_EQ(Matrix4x4::Perspective(60.0f, 0.0f, 0.3f, 100.0f), Matrix4x4::identity());
  EXPECT_EQ(Matrix4x4::Perspective(60.0f, 1.0f, 5.0f, 5.0f), Matrix4x4::identity());
}

TEST(Matrix4x4, CameraViewLooksAlongPlusZ) {
  // A camera at (0, 0, -10) looking at the origin sees it straight ahead, 10 units away.
  const Matrix4x4 cameraToWorld = Matrix4x4::LookAt({0, 0, -10}, Vector3::zero(), Vector3::up());
  // LookAt gives the camera's pose in the world, so it must be inverted to bring world points into
  // view space.
  const Matrix4x4 worldToCamera = cameraToWorld.inverse();
  EXPECT_TRUE(Near(worldToCamera.MultiplyPoint(Vector3::zero()), {0, 0, 10}));
  EXPECT_TRUE(Near(worldToCamera.MultiplyPoint({1, 0, 0}), {1, 0, 10}));

  const Matrix4x4 ortho = Matrix4x4::Orthographic(-4, 4, -3, 3, 0, 10);
  // Opposite corners of the box map to opposite corners of the cube from -1 to 1.
  EXPECT_TRUE(Near(ortho.MultiplyPoint({4, 3, 10}), {1, 1, 1}));
  EXPECT_TRUE(Near(ortho.MultiplyPoint({-4, -3, 0}), {-1, -1, -1}));
}

}  // namespace
}  // namespace engine
