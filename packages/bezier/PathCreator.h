#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Matrix4x4.h"
#include "packages/bezier/BezierPath.h"
#include "packages/bezier/VertexPath.h"

namespace bezier {

// Owns a Bézier path in the space of its object and keeps the evaluated vertex path up to date:
// every notified change of the points raises `pathUpdated`, so what is drawn along the path
// follows, and the vertex path is rebuilt when it is next read (a path bent every frame that no
// one reads costs nothing).
class PathCreator : public engine::Component {
 public:
  ~PathCreator() override;

  // The control points; the default straight segment is made on first use.
  const std::shared_ptr<BezierPath>& bezierPath();
  // Takes another path (null makes a default one) and rebuilds.
  void SetBezierPath(std::shared_ptr<BezierPath> path);
  // Makes the default path when there is none yet.
  void Initialize();
  bool initialized() const { return bezierPath_ != nullptr; }

  // Marks the vertex path for rebuilding and raises `pathUpdated`.
  void TriggerPathUpdate();
  // The vertex path in world space; rebuilt first when the points changed without notice or
  // this object's transform moved.
  const VertexPath& path();
  int rebuildCount() const { return rebuildCount_; }

  engine::Event<> pathUpdated;

 private:
  void Rebuild();
  bool Stale() const;

  std::shared_ptr<BezierPath> bezierPath_;
  engine::Event<>::ListenerId listener_ = 0;
  VertexPath path_;
  bool built_ = false;
  uint64_t builtVersion_ = 0;
  engine::Matrix4x4 builtMatrix_;
  int rebuildCount_ = 0;
};

}  // namespace bezier
