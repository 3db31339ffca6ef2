#include "game/props/tex_offset01.h"

#include "engine/math/Vector2.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"

namespace {

constexpr float kScrollDivisor = 20.0f;
constexpr float kLowerBlock = 0.5f;

}  // namespace

void tex_offset01::Start() {
  if (!Direction_mat)
    engine::Debug::LogWarning("tex_offset01: no material to move on '" + name() + "'", this);
}

void tex_offset01::Update() {
  if (!Direction_mat) return;
  const float deltaTime = engine::Time::deltaTime();
  if (action_ == ActionToPerform::StutterScroll)
    StutterScroll(deltaTime);
  else
    TextureOffsetLoop(deltaTime);
}

void tex_offset01::StutterScroll(float deltaTime) {
  tmp += deltaTime;
  if (tmp < timeStep_) return;
  // One step a frame at most, and what is left over is dropped: the arrows jump, never glide.
  offset += scrollSpeed / kScrollDivisor;
  Direction_mat->mainTextureOffset = engine::Vector2(offset, 0.0f);
  tmp = 0.0f;
}

void tex_offset01::TextureOffsetLoop(float deltaTime) {
  if (tmp >= 2.0f * timeStep_) tmp = 0.0f;
  // Half speed: each of the two frames stays up for twice the step.
  tmp += deltaTime * 0.5f;
  if (tmp < timeStep_) {
    // A lower block holds its second frame in both phases: only an upper block flips.
    Direction_mat->mainTextureOffset = UpperBlock ? engine::Vector2(firstOffset, 0.0f)
                                                  : engine::Vector2(secondOffset, kLowerBlock);
    return;
  }
  if (tmp > timeStep_ && tmp <= 2.0f * timeStep_)
    Direction_mat->mainTextureOffset =
        engine::Vector2(secondOffset, UpperBlock ? 0.0f : kLowerBlock);
}
