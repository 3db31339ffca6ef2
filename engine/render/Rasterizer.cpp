#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

struct Target {
  int width;
  int height;
  std::vector<Color32>& color;
  std::vector<float> depth;  // 1 / view depth; 0 is nothing drawn yet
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

Color32 Opaque(Color c) {
  return Color32(Color(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1.0f));
}

// The sky's colour by elevation. Each channel's byte only ever grows or only ever shrinks with
// the elevation, so every elevation between two that give one colour gives it too: neighbouring
// pixels are answered from that span instead of shading each one again.
class SkyShade {
 public:
  Color32 At(float elevation) {
    if (known_ && elevation >= low_ && elevation <= high_) return colour_;
    const Color32 c = Opaque(Color::Lerp(kHorizon, kZenith, elevation));
    if (known_ && c == colour_) {
      low_ = std::min(low_, elevation);
      high_ = std::max(high_, elevation);
      return c;
    }
    known_ = true;
    colour_ = c;
    low_ = high_ = elevation;
    return c;
  }

 private:
  bool known_ = false;
  float low_ = 0.0f;
  float high_ = 0.0f;
  Color32 colour_;
};

void ClearTarget(const Camera& camera, const View& view, Target& target) {
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
      std::fill(target.color.begin(), target.color.end(), Color32(camera.backgroundColor));
      return;
    case CameraClearFlags::Skybox:
      break;
    case CameraClearFlags::Depth:
    case CameraClearFlags::Nothing:
      return;
  }
  // A sky from the horizon to the zenith over plain ground, by each pixel's view elevation.
  const Quaternion rotation = camera.transform().rotation();
  const Vector3 right = rotation * Vector3::right();
  const Vector3 up = rotation * Vector3::up();
  const Vector3 forward = rotation * Vector3::forward();
  const Color32 ground = Opaque(kGround);
  // Each column's offset along `right`, the same for every row.
  static std::vector<Vector3> across;
  across.resize(static_cast<size_t>(target.width));
  for (int x = 0; x < target.width; ++x) {
    const float ndcX = (static_cast<float>(x) + 0.5f) / static_cast<float>(target.width) * 2 - 1;
    across[static_cast<size_t>(x)] = right * (ndcX * view.tanX);
  }
  SkyShade sky;
  for (int y = 0; y < target.height; ++y) {
    const float ndcY = (static_cast<float>(y) + 0.5f) / static_cast<float>(target.height) * 2 - 1;
    const Vector3 rowDir = forward + up * (ndcY * view.tanY);
    Color32* row = target.color.data() + static_cast<size_t>(y) * static_cast<size_t>(target.width);
    for (int x = 0; x < target.width; ++x) {
      const Vector3 dir = rowDir + across[static_cast<size_t>(x)];
      const float elevation = dir.y / dir.magnitude();
      row[x] = elevation < 0.0f ? ground : sky.At(elevation);
    }
  }
}

Color LightAt(Vector3 point, Vector3 normal, const std::vector<Light*>& lights) {
  Color light{Rasterizer::kAmbient, Rasterizer::kAmbient, Rasterizer::kAmbient, 1.0f};
  for (const Light* l : lights) {
    float k = 0.0f;
    if (l->type == LightType::Directional) {
      k = std::max(0.0f, Vector3::Dot(normal, -l->transform().forward()));
    } else {
      const Vector3 toLight = l->transform().position() - point;
      const float distance = toLight.magnitude();
      if (distance >= l->range || distance <= 0.0f) continue;
      const Vector3 dir = toLight / distance;
      if (l->type == LightType::Spot &&
          Vector3::Angle(l->transform().forward(), -dir) > l->spotAngle * 0.5f)
        continue;
      const float fade = 1.0f - distance / l->range;
      k = std::max(0.0f, Vector3::Dot(normal, dir)) * fade * fade;
    }
    light = light + l->color * (k * l->intensity);
  }
  return light;
}

ScreenVertex Project(Vector3 v, const View& view, const Target& target) {
  const double z = v.z;
  return {(v.x / (z * view.tanX) + 1.0) * 0.5 * target.width,
          (v.y / (z * view.tanY) + 1.0) * 0.5 * target.height, 1.0 / z};
}

void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  Color32 color, float minInvDepth, Target& target) {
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

  // Edge functions over the area: the barycentric weights, positive inside whatever the winding.
  const double s = 1.0 / area;
  struct Edge {
    double dx, dy, c;
  };
  auto edge = [s](const ScreenVertex& p, const ScreenVertex& q) {
    return Edge{-(q.y - p.y) * s, (q.x - p.x) * s, ((q.y - p.y) * p.x - (q.x - p.x) * p.y) * s};
  };
  const Edge e0 = edge(b, c);  // weight of a
  const Edge e1 = edge(c, a);  // weight of b
  const Edge e2 = edge(a, b);  // weight of c
  for (int y = y0; y <= y1; ++y) {
    const double py = y + 0.5;
    const double px = x0 + 0.5;
    double w0 = e0.dx * px + e0.dy * py + e0.c;
    double w1 = e1.dx * px + e1.dy * py + e1.c;
    double w2 = e2.dx * px + e2.dy * py + e2.c;
    size_t i = static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(x0);
    for (int x = x0; x <= x1; ++x, ++i, w0 += e0.dx, w1 += e1.dx, w2 += e2.dx) {
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const float invDepth =
          static_cast<float>(w0 * a.invDepth + w1 * b.invDepth + w2 * c.invDepth);
      if (invDepth <= target.depth[i] || invDepth < minInvDepth) continue;
      target.depth[i] = invDepth;
      target.color[i] = color;
    }
  }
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
    if (pIn != qIn) out.push_back(Vector3::LerpUnclamped(p, q, (nearPlane - p.z) / (q.z - p.z)));
  }
  return out;
}

// True when all eight corners lie beyond one plane of the view volume.
bool OutsideView(const std::array<Vector3, 8>& v, const View& view) {
  auto all = [&](auto beyond) { return std::all_of(v.begin(), v.end(), beyond); };
  return all([&](Vector3 p) { return p.z < view.nearPlane; }) ||
         all([&](Vector3 p) { return p.z > view.farPlane; }) ||
         all([&](Vector3 p) { return p.x > p.z * view.tanX; }) ||
         all([&](Vector3 p) { return p.x < -p.z * view.tanX; }) ||
         all([&](Vector3 p) { return p.y > p.z * view.tanY; }) ||
         all([&](Vector3 p) { return p.y < -p.z * view.tanY; });
}

void DrawBox(const Renderer& renderer, const View& view, const std::vector<Light*>& lights,
             Target& target) {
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
      DrawTriangle(first, Project(polygon[i], view, target), Project(polygon[i + 1], view, target),
                   color, minInvDepth, target);
  }
}

}  // namespace

void Rasterizer::Render(const Camera& camera, RenderTexture& target) {
  const Camera::Lens lens = camera.SafeLens();
  const float aspect = static_cast<float>(target.width()) / static_cast<float>(target.height());
  const float tanHalf = std::tan(lens.fieldOfView * Mathf::Deg2Rad * 0.5f);
  const View view{camera.worldToCameraMatrix(), tanHalf * aspect, tanHalf, lens.nearClipPlane,
                  lens.farClipPlane};
  Target frame{target.width(), target.height(), target.pixels(),
               std::vector<float>(target.pixels().size(), 0.0f)};
  ClearTarget(camera, view, frame);

  std::vector<Light*> lights;
  for (Light* l : Light::All())
    if (l->isActiveAndEnabled()) lights.push_back(l);
  for (const Renderer* r : Renderer::All()) {
    if (!r->isActiveAndEnabled() || !camera.SeesLayer(r->gameObject().layer())) continue;
    DrawBox(*r, view, lights, frame);
  }
}

}  // namespace engine
