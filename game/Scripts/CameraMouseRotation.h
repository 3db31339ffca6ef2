/*
 * Holds the limits and the running state of the touch camera: gestures change the target angles,
 * and the current ones follow them.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace vcam {
class VirtualCamera;
}

// Turns a camera with one dragging finger and zooms its lens with two pinching ones.
class CameraMouseRotation : public engine::Behaviour {
 public:
  float rotationSpeed = 5.0f;
  float smoothTime = 0.1f;
  float minX = -30.0f;
  float maxX = 60.0f;
  float minY = -90.0f;
  float maxY = 90.0f;
  float targetX = 0.0f;
  float targetY = 0.0f;
  float currentX = 0.0f;
  float currentY = 0.0f;
  // SmoothDamp's own speeds, carried from frame to frame; sharing one between the axes or clearing
  // it each frame would spoil the easing.
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  engine::Vector2 lastTouchPosition;
  bool isTouching = false;
  engine::Ref<vcam::VirtualCamera> virtualCam;
  float zoomSpeed = 10.0f;
  float minFOV = 20.0f;
  float maxFOV = 60.0f;

  void Start() override;
  void Update() override;

 private:
  void Drag();
  void Pinch();
  void Settle();
};
