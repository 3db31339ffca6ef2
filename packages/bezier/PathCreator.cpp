/*
 * Samples a Bézier path into world-space vertices on demand. A notified change only clears the
 * built flag and raises pathUpdated; path() then compares the path version and transform matrix
 * with those of the last build, and samples again if either differs.
 */
#include "packages/bezier/PathCreator.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace bezier {
namespace {

// Vertices per Bézier segment: smooth enough for the guide path and the roads.
constexpr int kVerticesPerSegment = 24;

}  // namespace

PathCreator::~PathCreator() {
  // The path is shared and may outlive this component, while the listener captures this.
  if (bezierPath_) bezierPath_->changed.RemoveListener(listener_);
}

const std::shared_ptr<BezierPath>& PathCreator::bezierPath() {
  Initialize();
  return bezierPath_;
}

void PathCreator::SetBezierPath(std::shared_ptr<BezierPath> path) {
  if (bezierPath_) bezierPath_->changed.RemoveListener(listener_);
  bezierPath_ = path ? std::move(path) : std::make_shared<BezierPath>();
  listener_ = bezierPath_->changed.AddListener(*this, [this] { TriggerPathUpdate(); });
  TriggerPathUpdate();
}

void PathCreator::Initialize() {
  // SetBezierPath leads back here through TriggerPathUpdate; the recursion ends because the path
  // is set by then.
  if (!bezierPath_) SetBezierPath(nullptr);
}

void PathCreator::TriggerPathUpdate() {
  Initialize();
  built_ = false;
  pathUpdated.Invoke();
}

const VertexPath& PathCreator::path() {
  Initialize();
  if (Stale()) Rebuild();
  return path_;
}

bool PathCreator::Stale() const {
  if (!built_ || builtVersion_ != bezierPath_->version()) return true;
  const engine::Matrix4x4 m = transform().localToWorldMatrix();
  return !std::equal(std::begin(m.m), std::end(m.m), std::begin(builtMatrix_.m));
}

void PathCreator::Rebuild() {
  const BezierPath& bp = *bezierPath_;
  const engine::Transform& t = transform();
  path_.Clear();
  if (bp.NumSegments() == 0 && bp.NumPoints() > 0) path_.Add(t.TransformPoint(bp.GetPoint(0)));
  for (int s = 0; s < bp.NumSegments(); ++s) {
    // Later segments skip k = 0, which would repeat the previous segment's end: two segments give
    // 25 + 24 = 49 vertices.
    for (int k = s == 0 ? 0 : 1; k <= kVerticesPerSegment; ++k)
      path_.Add(t.TransformPoint(bp.Evaluate(s, static_cast<float>(k) / kVerticesPerSegment)));
  }
  built_ = true;
  builtVersion_ = bp.version();
  builtMatrix_ = t.localToWorldMatrix();
  ++rebuildCount_;
}

}  // namespace bezier
