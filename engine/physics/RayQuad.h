#pragma once

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btVector3.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// Up to four rays tested against one box at once, each as Bullet's dbvt ray walk tests it:
// btRayAabb2 with the ray from 0 to its length. Lane by lane these are btRayAabb2's own single
// float operations and picks (a `>` pick is maxps, a `<` one minps), so every answer is
// btRayAabb2's, bit for bit, for about the price of one.
class RayQuad {
 public:
  static constexpr int kLanes = 4;

  // The ray as btRayAabb2 takes it: its start, the inverse of its direction, the signs of that
  // and its length along the direction.
  void Set(int lane, const btVector3& from, const btVector3& inverse, const unsigned int signs[3],
           btScalar lambdaMax) {
    for (int axis = 0; axis < 3; ++axis) {
      from_[axis][lane] = from[axis];
      inverse_[axis][lane] = inverse[axis];
      signs_[axis][lane] = signs[axis] ? ~0u : 0u;
    }
    lambdaMax_[lane] = lambdaMax;
  }

  // Bit i set: lane i's ray meets the box from mins to maxs. A lane never set answers anything.
  unsigned int Test(const btVector3& mins, const btVector3& maxs) const;

 private:
  static_assert(sizeof(btScalar) == sizeof(float), "the lanes hold Bullet's float build");

  // By axis, then lane, as the vector registers take them.
  alignas(16) float from_[3][kLanes] = {};
  alignas(16) float inverse_[3][kLanes] = {};
  alignas(16) unsigned int signs_[3][kLanes] = {};  // all ones where btRayAabb2's sign is 1
  alignas(16) float lambdaMax_[kLanes] = {};
};

#if defined(__SSE2__)

inline unsigned int RayQuad::Test(const btVector3& mins, const btVector3& maxs) const {
  // One axis: the distances to the near plane (bounds[sign]) and to the far one.
  auto axis = [&](int a, __m128& near, __m128& far) {
    const __m128 lo = _mm_set1_ps(mins[a]);
    const __m128 hi = _mm_set1_ps(maxs[a]);
    const __m128 sign =
        _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(signs_[a])));
    const __m128 from = _mm_load_ps(from_[a]);
    const __m128 inverse = _mm_load_ps(inverse_[a]);
    const __m128 nearBound = _mm_or_ps(_mm_and_ps(sign, hi), _mm_andnot_ps(sign, lo));
    const __m128 farBound = _mm_or_ps(_mm_and_ps(sign, lo), _mm_andnot_ps(sign, hi));
    near = _mm_mul_ps(_mm_sub_ps(nearBound, from), inverse);
    far = _mm_mul_ps(_mm_sub_ps(farBound, from), inverse);
  };
  __m128 tmin, tmax, tymin, tymax, tzmin, tzmax;
  axis(0, tmin, tmax);
  axis(1, tymin, tymax);
  // btRayAabb2 returns at the first miss; here a lane's misses gather, and what it computes
  // past its first one is never read.
  __m128 out = _mm_or_ps(_mm_cmpgt_ps(tmin, tymax), _mm_cmpgt_ps(tymin, tmax));
  tmin = _mm_max_ps(tymin, tmin);  // tymin > tmin ? tymin : tmin
  tmax = _mm_min_ps(tymax, tmax);  // tymax < tmax ? tymax : tmax
  axis(2, tzmin, tzmax);
  out = _mm_or_ps(out, _mm_or_ps(_mm_cmpgt_ps(tmin, tzmax), _mm_cmpgt_ps(tzmin, tmax)));
  tmin = _mm_max_ps(tzmin, tmin);
  tmax = _mm_min_ps(tzmax, tmax);
  const __m128 in =
      _mm_and_ps(_mm_cmplt_ps(tmin, _mm_load_ps(lambdaMax_)), _mm_cmpgt_ps(tmax, _mm_setzero_ps()));
  return static_cast<unsigned int>(_mm_movemask_ps(_mm_andnot_ps(out, in)));
}

#else

inline unsigned int RayQuad::Test(const btVector3& mins, const btVector3& maxs) const {
  const btVector3 bounds[2] = {mins, maxs};
  unsigned int met = 0;
  for (int lane = 0; lane < kLanes; ++lane) {
    const btVector3 from(from_[0][lane], from_[1][lane], from_[2][lane]);
    const btVector3 inverse(inverse_[0][lane], inverse_[1][lane], inverse_[2][lane]);
    const unsigned int signs[3] = {signs_[0][lane] & 1u, signs_[1][lane] & 1u,
                                   signs_[2][lane] & 1u};
    btScalar tmin = 1.f;
    if (btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, lambdaMax_[lane])) met |= 1u << lane;
  }
  return met;
}

#endif

}  // namespace engine
