#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr Color kNoMaterial{0.8f, 0.8f, 0.8f, 1.0f};
constexpr Color kZenith{0.32f, 0.52f, 0.86f, 1.0f};
constexpr Color kHorizon{0.78f, 0.86f, 0.94f, 1.0f};
constexpr Color kGround{0.36f, 0.34f, 0.31f, 1.0f};

// Corner i of a box has bit 0 for +x, bit 1 for +y, bit 2 for +z; each face runs round its edge.
constexpr std::array<std::array<int, 4>, 6> kFaces{{
    {0, 2, 6, 4},
    {1, 3, 7, 5},
    {0, 1, 5, 4},
    {2, 3, 7, 6},
    {0, 1, 3, 2},
    {4, 5, 7, 6},
}};

// 1 / view depth per pixel; 0 is nothing drawn yet. Kept from render to render (a photo's is
// megabytes), each row cleared when a render first draws into it: rows that a render leaves
// alone cost it nothing, and new memory is first touched by the band that draws there.
class DepthBuffer {
 public:
  void Start(int width, int height) {
    width_ = static_cast<size_t>(width);
    const size_t size = width_ * static_cast<size_t>(height);
    if (size > capacity_) {
      values_.reset(new float[size]);
      capacity_ = size;
    }
    cleared_.resize(static_cast<size_t>(height));
    if (++render_ != 0) return;
    std::fill(cleared_.begin(), cleared_.end(), 0);
    render_ = 1;
  }
  void PrepareRows(int y0, int y1) {
    for (auto y = static_cast<size_t>(y0); y <= static_cast<size_t>(y1); ++y) {
      if (cleared_[y] == render_) continue;
      std::fill_n(values_.get() + y * width_, width_, 0.0f);
      cleared_[y] = render_;
    }
  }
  float& operator[](size_t i) { return values_[i]; }
  float* data() { return values_.get(); }

 private:
  size_t width_ = 0;
  size_t capacity_ = 0;
  std::unique_ptr<float[]> values_;  // a row is read only once cleared
  std::vector<uint32_t> cleared_;    // the render that last cleared each row
  uint32_t render_ = 0;
};

struct Target {
  int width;
  int height;
  std::vector<Color32>& color;
  DepthBuffer& depth;
};

struct View {
  Matrix4x4 worldToView;
  float tanX;  // half-extent of the view at depth 1
  float tanY;
  float nearPlane;
  float farPlane;
};

struct ScreenVertex {
  double x;
  double y;
  double invDepth;
};

// Several lights can add up to more than 1, hence the clamp before conversion.
Color32 Opaque(Color c) {
  return Color32(Color(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1.0f));
}

Color32 SkyColour(float elevation) {
  return Opaque(Color::Lerp(kHorizon, kZenith, elevation));
}

// The sky's colours over the elevations 0..1 as runs: every channel's byte only ever grows or
// only ever shrinks with the elevation, so each colour holds for one run of floats, found once
// by bisection over the floats' bit patterns (ordered as the floats are for positive values).
class SkyRuns {
 public:
  SkyRuns() {
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    const auto value = [](uint32_t b) { return std::bit_cast<float>(b); };
    const uint32_t top = bits(1.0f);
    for (uint32_t low = bits(0.0f);; ++low) {
      const Color32 c = SkyColour(value(low));
      uint32_t same = low;
      uint32_t other = top + 1;
      while (other - same > 1) {
        const uint32_t mid = same + (other - same) / 2;
        (SkyColour(value(mid)) == c ? same : other) = mid;
      }
      highest_.push_back(value(same));
      colour_.push_back(c);
      if (same == top) return;
      low = same;
    }
  }

  // The run the last look-up ended in: neighbouring pixels mostly stay in it or the next.
  struct Cursor {
    size_t run = 0;
    float above = 0.0f;  // the run holds (above, highest]
    float highest = -1.0f;
    Color32 colour;
  };

  Color32 At(float elevation, Cursor& c) const {
    if (elevation > c.above && elevation <= c.highest) return c.colour;
    if (!(elevation >= 0.0f && elevation <= 1.0f)) return SkyColour(elevation);
    size_t run = c.run;
    while (elevation > highest_[run]) ++run;
    while (run > 0 && elevation <= highest_[run - 1]) --run;
    const float above = run > 0 ? highest_[run - 1] : -std::numeric_limits<float>::infinity();
    c = {run, above, highest_[run], colour_[run]};
    return c.colour;
  }

 private:
  std::vector<float> highest_;  // the highest elevation of each run
  std::vector<Color32> colour_;
};

// One row's view elevations, `dir.y / dir.magnitude()` with dir = rowDir + across, float by
// float as the scalar sum would give them: packed and scalar IEEE operations round alike.
void RowElevations(Vector3 rowDir, const std::vector<float>& ax, const std::vector<float>& ay,
                   const std::vector<float>& az, std::vector<float>& out) {
  const size_t n = out.size();
  size_t i = 0;
#if defined(__SSE2__)
  const __m128 rx = _mm_set1_ps(rowDir.x);
  const __m128 ry = _mm_set1_ps(rowDir.y);
  const __m128 rz = _mm_set1_ps(rowDir.z);
  for (; i + 4 <= n; i += 4) {
    const __m128 x = _mm_add_ps(rx, _mm_loadu_ps(&ax[i]));
    const __m128 y = _mm_add_ps(ry, _mm_loadu_ps(&ay[i]));
    const __m128 z = _mm_add_ps(rz, _mm_loadu_ps(&az[i]));
    const __m128 squares =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z));
    _mm_storeu_ps(&out[i], _mm_div_ps(y, _mm_sqrt_ps(squares)));
  }
#endif
  for (; i < n; ++i) {
    const Vector3 dir = rowDir + Vector3(ax[i], ay[i], az[i]);
    out[i] = dir.y / dir.magnitude();
  }
}

// How a render's clear paints its rows; made once, then read by every band.
class Clear {
 public:
  Clear(const Camera& camera, const View& view, const Target& target) : flags_(camera.clearFlags) {
    if (flags_ == CameraClearFlags::SolidColor) solid_ = Color32(camera.backgroundColor);
    if (flags_ != CameraClearFlags::Skybox) return;
    // A sky from the horizon to the zenith over plain ground, by each pixel's view elevation.
    const Quaternion rotation = camera.transform().rotation();
    const Vector3 right = rotation * Vector3::right();
    up_ = rotation * Vector3::up();
    forward_ = rotation * Vector3::forward();
    tanY_ = view.tanY;
    // Each column's offset along `right`, the same for every row, one array per axis.
    const auto width = static_cast<size_t>(target.width);
    ax_.resize(width);
    ay_.resize(width);
    az_.resize(width);
    for (size_t x = 0; x < width; ++x) {
      const float ndcX = (static_cast<float>(x) + 0.5f) / static_cast<float>(target.width) * 2 - 1;
      const Vector3 across = right * (ndcX * view.tanX);
      ax_[x] = across.x;
      ay_[x] = across.y;
      az_[x] = across.z;
    }
  }

  // Rows from..to, inclusive.
  void Rows(int from, int to, Target& target) const {
    const auto width = static_cast<size_t>(target.width);
    switch (flags_) {
      case CameraClearFlags::SolidColor:
        std::fill(
            target.color.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(from) * width),
            target.color.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(to + 1) * width),
            solid_);
        return;
      case CameraClearFlags::Skybox:
        break;
      case CameraClearFlags::Depth:
      case CameraClearFlags::Nothing:
        return;
    }
    const Color32 ground = Opaque(kGround);
    static const SkyRuns sky;
    std::vector<float> elevation(width);
    SkyRuns::Cursor run;
    for (int y = from; y <= to; ++y) {
      const float ndcY = (static_cast<float>(y) + 0.5f) / static_cast<float>(target.height) * 2 - 1;
      RowElevations(forward_ + up_ * (ndcY * tanY_), ax_, ay_, az_, elevation);
      Color32* row = target.color.data() + static_cast<size_t>(y) * width;
      for (size_t x = 0; x < width; ++x)
        row[x] = elevation[x] < 0.0f ? ground : sky.At(elevation[x], run);
    }
  }

 private:
  CameraClearFlags flags_;
  Color32 solid_;
  Vector3 up_;
  Vector3 forward_;
  float tanY_ = 0.0f;
  std::vector<float> ax_, ay_, az_;
};

Color LightAt(Vector3 point, Vector3 normal, const std::vector<Light*>& lights) {
  Color light{Rasterizer::kAmbient, Rasterizer::kAmbient, Rasterizer::kAmbient, 1.0f};
  for (const Light* l : lights) {
    float k = 0.0f;
    if (l->type == LightType::Directional) {
      // The light's forward is negated to point from the surface back to the light. A face turned
      // away gets 0 rather than a negative amount that would darken it.
      k = std::max(0.0f, Vector3::Dot(normal, -l->transform().forward()));
    } else {
      const Vector3 toLight = l->transform().position() - point;
      const float distance = toLight.magnitude();
      // Leaves before either division can meet a zero: the distance is positive past this line,
      // and a range of zero or less ends here too.
      if (distance >= l->range || distance <= 0.0f) continue;
      const Vector3 dir = toLight / distance;
      // The cone angle is halved because it is measured from the axis: 30 admits points up to 15
      // degrees off it.
      if (l->type == LightType::Spot &&
          Vector3::Angle(l->transform().forward(), -dir) > l->spotAngle * 0.5f)
        continue;
      // Squared below, so the light eases out to nothing at its range: at half the range it gives
      // 0.25 of its strength.
      const float fade = 1.0f - distance / l->range;
      k = std::max(0.0f, Vector3::Dot(normal, dir)) * fade * fade;
    }
    light = light + l->color * (k * l->intensity);
  }
  return light;
}

// Needs a positive depth, which ClipNear ensures because SafeLens keeps the near plane above 0.
ScreenVertex Project(Vector3 v, const View& view, const Target& target) {
  const double z = v.z;
  return {(v.x / (z * view.tanX) + 1.0) * 0.5 * target.width,
          (v.y / (z * view.tanY) + 1.0) * 0.5 * target.height, 1.0 / z};
}

// Edge functions over the area: the barycentric weights, positive inside whatever the winding.
// Along a row each weight is summed up step by step from the box's left column; every pixel
// gets exactly the doubles that this summing gives.
struct Edge {
  double dx, dy, c;
  double At(double px, double py) const { return dx * px + dy * py + c; }
};

struct Triangle {
  Edge e0, e1, e2;  // the weights of a, b and c
  double invDepth0, invDepth1, invDepth2;
  Color32 color;
  float minInvDepth;
  int x0, x1;  // the columns of its box on the target
  int y0, y1;  // and its rows
};

// As PlotAt, on the raw stores: the lane loops keep them in registers.
void PlotRaw(float invDepth, float minInvDepth, Color32 color, float* depth, Color32* colour) {
  if (invDepth <= *depth || invDepth < minInvDepth) return;
  *depth = invDepth;
  *colour = color;
}

void PlotAt(const Triangle& t, float invDepth, size_t i, Target& target) {
  if (invDepth <= target.depth[i] || invDepth < t.minInvDepth) return;
  target.depth[i] = invDepth;
  target.color[i] = t.color;
}

void Plot(const Triangle& t, double w0, double w1, double w2, size_t i, Target& target) {
  PlotAt(t, static_cast<float>(w0 * t.invDepth0 + w1 * t.invDepth1 + w2 * t.invDepth2), i, target);
}

size_t PixelIndex(const Target& target, int x, int y) {
  return static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(x);
}

// Adding a step that is not positive never rounds a sum upwards, so once a weight with such a
// step is below 0 it stays there, and nothing more of the row is inside.
void DrawRow(const Triangle& t, int y, Target& target) {
  const double py = y + 0.5;
  const double px = t.x0 + 0.5;
  double w0 = t.e0.At(px, py);
  double w1 = t.e1.At(px, py);
  double w2 = t.e2.At(px, py);
  size_t i = PixelIndex(target, t.x0, y);
  for (int x = t.x0; x <= t.x1; ++x, ++i, w0 += t.e0.dx, w1 += t.e1.dx, w2 += t.e2.dx) {
    if (w0 < 0 || w1 < 0 || w2 < 0) {
      if ((w0 < 0 && t.e0.dx <= 0) || (w1 < 0 && t.e1.dx <= 0) || (w2 < 0 && t.e2.dx <= 0)) break;
      continue;
    }
    Plot(t, w0, w1, w2, i, target);
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define COCKPIT_AVX2_ROWS 1
// Four rows at once where the processor has AVX2, one in each lane: each lane sums its own row's
// weights with the same IEEE additions DrawRow makes, and the rows share no pixel.
__attribute__((target("avx2"))) void DrawRowQuad(const Triangle& t, int y, Target& target) {
  const double px = t.x0 + 0.5;
  std::array<double, 4> start0, start1, start2;
  for (int k = 0; k < 4; ++k) {
    const double py = (y + k) + 0.5;
    start0[static_cast<size_t>(k)] = t.e0.At(px, py);
    start1[static_cast<size_t>(k)] = t.e1.At(px, py);
    start2[static_cast<size_t>(k)] = t.e2.At(px, py);
  }
  __m256d w0 = _mm256_loadu_pd(start0.data());
  __m256d w1 = _mm256_loadu_pd(start1.data());
  __m256d w2 = _mm256_loadu_pd(start2.data());
  const __m256d d0 = _mm256_set1_pd(t.e0.dx);
  const __m256d d1 = _mm256_set1_pd(t.e1.dx);
  const __m256d d2 = _mm256_set1_pd(t.e2.dx);
  const __m256d invDepth0 = _mm256_set1_pd(t.invDepth0);
  const __m256d invDepth1 = _mm256_set1_pd(t.invDepth1);
  const __m256d invDepth2 = _mm256_set1_pd(t.invDepth2);
  const __m256d zero = _mm256_setzero_pd();
  // Ordered comparisons: false for NaN, as the scalar ones are.
  const __m256d notGrowing0 = _mm256_cmp_pd(d0, zero, _CMP_LE_OQ);
  const __m256d notGrowing1 = _mm256_cmp_pd(d1, zero, _CMP_LE_OQ);
  const __m256d notGrowing2 = _mm256_cmp_pd(d2, zero, _CMP_LE_OQ);
  const auto width = static_cast<size_t>(target.width);
  float* const depth = target.depth.data();
  Color32* const colour = target.color.data();
  const float minInvDepth = t.minInvDepth;
  const Color32 color = t.color;
  size_t i = PixelIndex(target, t.x0, y);
  for (int x = t.x0; x <= t.x1; ++x, ++i, w0 = _mm256_add_pd(w0, d0), w1 = _mm256_add_pd(w1, d1),
           w2 = _mm256_add_pd(w2, d2)) {
    const __m256d below0 = _mm256_cmp_pd(w0, zero, _CMP_LT_OQ);
    const __m256d below1 = _mm256_cmp_pd(w1, zero, _CMP_LT_OQ);
    const __m256d below2 = _mm256_cmp_pd(w2, zero, _CMP_LT_OQ);
    const int outside = _mm256_movemask_pd(_mm256_or_pd(_mm256_or_pd(below0, below1), below2));
    if (outside == 15) {
      const __m256d done = _mm256_or_pd(
          _mm256_or_pd(_mm256_and_pd(below0, notGrowing0), _mm256_and_pd(below1, notGrowing1)),
          _mm256_and_pd(below2, notGrowing2));
      if (_mm256_movemask_pd(done) == 15) return;
      continue;
    }
    std::array<float, 4> invDepth;
    _mm_storeu_ps(invDepth.data(),
                  _mm256_cvtpd_ps(_mm256_add_pd(
                      _mm256_add_pd(_mm256_mul_pd(w0, invDepth0), _mm256_mul_pd(w1, invDepth1)),
                      _mm256_mul_pd(w2, invDepth2))));
    for (size_t k = 0; k < 4; ++k)
      if (!((outside >> k) & 1))
        PlotRaw(invDepth[k], minInvDepth, color, depth + i + k * width, colour + i + k * width);
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// The triangle's edges and its box on the target; nothing when it covers no pixel.
void AddTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Color32 color,
                 float minInvDepth, const Target& target, std::vector<Triangle>& out) {
  const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (std::abs(area) < 1e-12) return;
  // Clamped in doubles first: a vertex just past the near plane can land far off screen.
  auto pixel = [](double v, int size) {
    return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(size)));
  };
  const int x0 = std::max(0, pixel(std::floor(std::min({a.x, b.x, c.x})), target.width));
  const int x1 =
      std::min(target.width - 1, pixel(std::ceil(std::max({a.x, b.x, c.x})), target.width));
  const int y0 = std::max(0, pixel(std::floor(std::min({a.y, b.y, c.y})), target.height));
  const int y1 =
      std::min(target.height - 1, pixel(std::ceil(std::max({a.y, b.y, c.y})), target.height));
  if (x0 > x1 || y0 > y1) return;

  const double s = 1.0 / area;
  auto edge = [s](const ScreenVertex& p, const ScreenVertex& q) {
    return Edge{-(q.y - p.y) * s, (q.x - p.x) * s, ((q.y - p.y) * p.x - (q.x - p.x) * p.y) * s};
  };
  out.push_back({edge(b, c), edge(c, a), edge(a, b), a.invDepth, b.invDepth, c.invDepth, color,
                 minInvDepth, x0, x1, y0, y1});
}

// The triangle's rows within from..to. Every row gets the same pixels whether it goes four at a
// time or alone, so how rows are grouped changes nothing.
void DrawRows(const Triangle& t, int from, int to, Target& target) {
  const int y0 = std::max(t.y0, from);
  const int y1 = std::min(t.y1, to);
  if (y0 > y1) return;
  target.depth.PrepareRows(y0, y1);
  int y = y0;
#if defined(COCKPIT_AVX2_ROWS)
  if (HasAvx2())
    for (; y + 3 <= y1; y += 4) DrawRowQuad(t, y, target);
#endif
  for (; y <= y1; ++y) DrawRow(t, y, target);
}

// Keeps the part of a view-space polygon at or beyond the near plane.
std::vector<Vector3> ClipNear(const std::vector<Vector3>& polygon, float nearPlane) {
  std::vector<Vector3> out;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vector3& p = polygon[i];
    const Vector3& q = polygon[(i + 1) % polygon.size()];
    const bool pIn = p.z >= nearPlane;
    const bool qIn = q.z >= nearPlane;
    if (pIn) out.push_back(p);
    // An edge that crosses the plane adds the crossing point: from depth 0.1 to 0.5 with near at
    // 0.3, the fraction is 0.5. The ends lie on different sides, so the divisor is not zero.
    // Cutting one corner off a quad leaves five points.
    if (pIn != qIn) out.push_back(Vector3::LerpUnclamped(p, q, (nearPlane - p.z) / (q.z - p.z)));
  }
  return out;
}

// True when all eight corners lie beyond one plane of the view volume.
bool OutsideView(const std::array<Vector3, 8>& v, const View& view) {
  // Corners outside different planes do not count, since a large box may surround the view. The
  // side tests multiply by depth instead of dividing, so they hold for corners behind the camera.
  auto all = [&](auto beyond) { return std::all_of(v.begin(), v.end(), beyond); };
  return all([&](Vector3 p) { return p.z < view.nearPlane; }) ||
         all([&](Vector3 p) { return p.z > view.farPlane; }) ||
         all([&](Vector3 p) { return p.x > p.z * view.tanX; }) ||
         all([&](Vector3 p) { return p.x < -p.z * view.tanX; }) ||
         all([&](Vector3 p) { return p.y > p.z * view.tanY; }) ||
         all([&](Vector3 p) { return p.y < -p.z * view.tanY; });
}

void AddBox(const Renderer& renderer, const View& view, const std::vector<Light*>& lights,
            const Target& target, std::vector<Triangle>& out) {
  const Matrix4x4 toWorld = renderer.transform().localToWorldMatrix();
  const Vector3 lo = renderer.localBounds.min();
  const Vector3 hi = renderer.localBounds.max();
  std::array<Vector3, 8> world;
  std::array<Vector3, 8> local;
  for (int i = 0; i < 8; ++i) {
    world[i] = toWorld.MultiplyPoint3x4(
        {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    local[i] = view.worldToView.MultiplyPoint3x4(world[i]);
  }
  if (OutsideView(local, view)) return;

  const Color base = renderer.sharedMaterial ? renderer.sharedMaterial->color : kNoMaterial;
  Vector3 centre;
  for (const Vector3& p : world) centre += p / 8.0f;
  const float minInvDepth = 1.0f / view.farPlane;
  for (const auto& face : kFaces) {
    Color shade = base;
    if (!lights.empty()) {
      const Vector3 faceCentre =
          (world[face[0]] + world[face[1]] + world[face[2]] + world[face[3]]) / 4.0f;
      Vector3 normal =
          Vector3::Cross(world[face[1]] - world[face[0]], world[face[3]] - world[face[0]])
              .normalized();
      if (Vector3::Dot(normal, faceCentre - centre) < 0.0f) normal = -normal;
      shade = base * LightAt(faceCentre, normal, lights);
    }
    const std::vector<Vector3> polygon =
        ClipNear({local[face[0]], local[face[1]], local[face[2]], local[face[3]]}, view.nearPlane);
    if (polygon.size() < 3) continue;
    const Color32 color = Opaque(shade);
    const ScreenVertex first = Project(polygon[0], view, target);
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
      AddTriangle(first, Project(polygon[i], view, target), Project(polygon[i + 1], view, target),
                  color, minInvDepth, target, out);
  }
}

// A big target is drawn by several threads at once, each taking the next run of rows while any
// is left, so a thread that drew cheap rows (sky) takes more of them and none waits long for the
// others. Runs share no pixel, and each pixel still meets the triangles in the order they were
// made, so the picture is the same.
constexpr int kRowsPerRun = 32;

int ThreadsFor(const Target& target) {
  constexpr size_t kPixelsPerThread = size_t{1} << 18;
  constexpr unsigned kMostThreads = 8;
  const size_t pixels = static_cast<size_t>(target.width) * static_cast<size_t>(target.height);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t byPixels = std::max<size_t>(1, pixels / kPixelsPerThread);
  const size_t runs = (static_cast<size_t>(target.height) + kRowsPerRun - 1) / kRowsPerRun;
  return static_cast<int>(std::min<size_t>({byPixels, std::min(cores, kMostThreads), runs}));
}

// Draws runs of rows until none is left.
void DrawRuns(const Clear& clear, const std::vector<Triangle>& triangles,
              std::atomic<int>& nextRun, Target& target) {
  for (int run = nextRun.fetch_add(1); run * kRowsPerRun < target.height;
       run = nextRun.fetch_add(1)) {
    const int from = run * kRowsPerRun;
    const int to = std::min(target.height, from + kRowsPerRun) - 1;
    clear.Rows(from, to, target);
    for (const Triangle& t : triangles) DrawRows(t, from, to, target);
  }
}

}  // namespace

void Rasterizer::Render(const Camera& camera, RenderTexture& target) {
  const Camera::Lens lens = camera.SafeLens();
  const float aspect = static_cast<float>(target.width()) / static_cast<float>(target.height());
  const float tanHalf = std::tan(lens.fieldOfView * Mathf::Deg2Rad * 0.5f);
  const View view{camera.worldToCameraMatrix(), tanHalf * aspect, tanHalf, lens.nearClipPlane,
                  lens.farClipPlane};
  static DepthBuffer depth;
  depth.Start(target.width(), target.height());
  Target frame{target.width(), target.height(), target.pixels(), depth};
  const Clear clear(camera, view, frame);

  std::vector<Light*> lights;
  for (Light* l : Light::All())
    if (l->isActiveAndEnabled()) lights.push_back(l);
  static std::vector<Triangle> triangles;
  triangles.clear();
  for (const Renderer* r : Renderer::All()) {
    if (!r->isActiveAndEnabled() || !camera.SeesLayer(r->gameObject().layer())) continue;
    AddBox(*r, view, lights, frame, triangles);
  }

  std::atomic<int> nextRun{0};
  std::vector<std::thread> workers;
  for (int i = 1; i < ThreadsFor(frame); ++i) {
    try {
      workers.emplace_back(DrawRuns, std::cref(clear), std::cref(triangles), std::ref(nextRun),
                           std::ref(frame));
    } catch (const std::system_error&) {
      break;  // fewer helpers: this thread takes what they leave
    }
  }
  DrawRuns(clear, triangles, nextRun, frame);
  for (std::thread& w : workers) w.join();
}

}  // namespace engine
