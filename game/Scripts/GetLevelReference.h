#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"

namespace engine {
class Animator;
class Camera;
class RectTransform;
}  // namespace engine

// The level scene's own data for the gameplay scene: the target chain, camera offsets, hints and
// walkers. It also drives the off-screen target arrow and, in the main mode, loads the level's
// decoration by the device's memory.
class GetLevelReference : public engine::Behaviour {
 public:
  static inline engine::Ref<GetLevelReference> Instance;

  std::vector<engine::Ref<engine::Transform>> target;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::RectTransform> arrowUI;
  // Margins in pixels of the 1080 x 1920 reference screen.
  float edgePadding = 60.0f;
  float topBannerHeight = 100.0f;
  float bottomBannerHeight = 100.0f;
  // The margins scaled to the screen as it is now.
  float adjustedEdgePadding = 0.0f;
  float adjustedTopBannerHeight = 0.0f;
  float adjustedBottomBannerHeight = 0.0f;
  std::vector<engine::Vector3> cameraPositions;
  int32_t cameraPositionCounter = 0;
  int32_t targetCounter = 0;
  bool craneActivity_On = false;
  std::vector<std::string> dialouges;
  std::vector<engine::Ref<engine::Animator>> characterWalk_On;
  engine::RoutineHandle followCoroutine;

  void Awake() override;
  void Start() override;

  // The arrow routine; a second start while one is held does nothing.
  void StartFollowTarget();
  // Stops the arrow routine and hides the arrow; without a routine it leaves the arrow alone.
  void StopFollowTarget();
  // One decoration part from the resources, at the world origin.
  void LoadLevelPart(const std::string& path);

 private:
  engine::Routine FollowTargetCoroutine();
  // One frame of the arrow: hidden while the target is comfortably on screen, else on an edge.
  void PlaceArrow();
  void LoadLevelParts();

  bool warnedNoCamera_ = false;
};
