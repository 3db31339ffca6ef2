/*
 * Drives the virtual camera by moving two things: the follow offset of its body, and a proxy that
 * it both follows and looks at. Start waits for the level to load, then attaches the camera to the
 * proxy and eases the offset to the level's first position. Later calls step the offset through
 * the level's positions, reset it, or switch gear, which slides the proxy to the vehicle's front
 * or reverse look point. Missing scene references end a step early, mostly with a warning, and
 * leave the rest of the camera as it is.
 */
#include "game/Scripts/CameraHandle.h"

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/platform/SystemInfo.h"
#include "engine/time/Routine.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/QuardBikeActivity.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/Tweening.h"
#include "packages/vcam/FollowOffset.h"
#include "packages/vcam/VirtualCamera.h"

namespace {

// Shared by the tweens of CameraPosChange and CameraMoveNormal, so that the latter can stop them
// by name.
constexpr const char* kOffsetTweenId = "CameraOffsetTween";

// Tweens the body's follow offset from where it is when the tween starts; it dies with the body.
tween::Tween TweenOffset(vcam::FollowOffset& body, engine::Vector3 to, float duration) {
  // Both closures test this reference on every use, so a late step neither reads nor writes a body
  // that is gone.
  const engine::Ref<vcam::FollowOffset> ref(&body);
  return tween::To<engine::Vector3>(
      body, [ref] { return ref ? ref->followOffset : engine::Vector3::zero(); },
      [ref](engine::Vector3 value) {
        if (ref) ref->followOffset = value;
      },
      to, duration);
}

// The level's camera position at this index, or null with a warning.
const engine::Vector3* CameraPosition(int32_t index) {
  auto& level = GetLevelReference::Instance;
  if (!level) {
    engine::Debug::LogWarning("CameraHandle: no GetLevelReference, the camera stays");
    return nullptr;
  }
  // With three positions the indexes 0 to 2 pass, while -1 and 3 warn and give null. The returned
  // pointer leads into the level's own vector, so use it at once and don't store it.
  if (index < 0 || index >= static_cast<int32_t>(level->cameraPositions.size())) {
    engine::Debug::LogWarning("CameraHandle: the level has no camera position " +
                              std::to_string(index) + ", the camera stays");
    return nullptr;
  }
  return &level->cameraPositions[static_cast<size_t>(index)];
}

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void CopyPose(const engine::Ref<engine::Transform>& to,
              const engine::Ref<engine::Transform>& from) {
  if (to && from) to->SetPositionAndRotation(from->position(), from->rotation());
}

}  // namespace

void CameraHandle::Awake() {
  if (!virtualCamera) {
    engine::Debug::LogWarning("CameraHandle: no virtual camera in the scene", this);
    return;
  }
  // Phones with less memory draw less of the level; the big ones keep the scene's distance.
  const int memory = engine::SystemInfo::systemMemorySize();
  // Both limits are inclusive: 3499 gives 90, 3500 to 4499 give 150, and from 4500 the clip plane
  // is left alone.
  if (memory <= 3499)
    virtualCamera->lens.farClipPlane = 90.0f;
  else if (memory <= 4499)
    virtualCamera->lens.farClipPlane = 150.0f;
}

void CameraHandle::Start() {
  StartCoroutine(LevelReady());
}

engine::Routine CameraHandle::LevelReady() {
  if (Refrence::Instance) GameManager = Refrence::Instance->GameManager;
  if (!GameManager) {
    engine::Debug::LogWarning("CameraHandle: no GameManager, the camera stays where it is", this);
    co_return;
  }
  const engine::Ref<::GameManager> game = GameManager;
  // Awaited by name: our compiler destroys a temporary awaitable twice.
  const engine::WaitUntil levelReady([game] { return !game || game->sceneLoaded; });
  co_await levelReady;
  if (!game) co_return;

  DashBoard = ::DashBoard::Instance;
  if (virtualCamera) followOffset = virtualCamera->followOffset();
  // The call comes a second later, so it holds a reference and tests it in case this component is
  // gone by then.
  tween::DelayedCall(*this, 1.0f, [self = engine::Ref<CameraHandle>(this)] {
    if (self) self->AttachToVehicle();
  });
}

void CameraHandle::AttachToVehicle() {
  ::GameManager* game = Game();
  if (!virtualCamera || !game) return;
  // Set before the offset is checked, so the camera tracks the proxy even when the level has no
  // first position.
  virtualCamera->lookAt = game->lookAtProxy;
  virtualCamera->follow = game->lookAtProxy;
  vcam::FollowOffset* body = Body();
  const engine::Vector3* first = CameraPosition(0);
  if (!body || !first) return;
  TweenOffset(*body, *first, camerStopDuration).SetEase(tween::Ease::OutQuad);
}

// Copies the path points' poses each frame once the scene is loaded, so the two targets keep up
// with points that move.
void CameraHandle::Update() {
  if (!GameManager || !GameManager->sceneLoaded) return;
  CopyPose(frontTarget, GameManager->frontPathPoint);
  CopyPose(reverseTarget, GameManager->reversePathPoint);
}

void CameraHandle::CameraPosChange() {
  auto& level = GetLevelReference::Instance;
  if (!level) {
    engine::Debug::LogWarning("CameraHandle: no GetLevelReference, the camera stays", this);
    return;
  }
  // Past the last authored position the camera keeps the offset it has.
  const int32_t next = level->cameraPositionCounter + 1;
  const engine::Vector3* position = CameraPosition(next);
  if (!position) return;
  // Advances only after the index has proved valid. With three positions the counter goes 0, 1, 2
  // and then stays at 2.
  level->cameraPositionCounter = next;
  vcam::FollowOffset* body = Body();
  if (!body) {
    engine::Debug::LogWarning("CameraHandle: no follow offset to move", this);
    return;
  }
  TweenOffset(*body, *position, camerStopDuration + 2.0f)
      .SetEase(tween::Ease::InOutQuad)
      .SetId(kOffsetTweenId);
}

void CameraHandle::CameraMoveNormal() {
  // A tween still running under this id would overwrite the offset set directly below, so it has
  // to end first.
  tween::Kill(kOffsetTweenId);
  vcam::FollowOffset* body = Body();
  if (!body) {
    engine::Debug::LogWarning("CameraHandle: no follow offset to move", this);
    return;
  }
  // Jumps to a fixed height and distance but keeps the sideways part: an x of 5 gives (5, 20,
  // -40). The tween then eases from there to the first position.
  body->followOffset = {body->followOffset.x, 20.0f, -40.0f};
  const engine::Vector3* first = CameraPosition(0);
  if (!first) return;
  TweenOffset(*body, *first, camerStopDuration + 1.0f)
      .SetEase(tween::Ease::InOutSine)
      .SetId(kOffsetTweenId)
      .SetDelay(0.1f);
}

void CameraHandle::VirtualCamera() {
  using Mirthwood::Essentials::Audio::AUDIO;
  using Mirthwood::Essentials::Audio::AudioManager;
  if (AudioManager::Manager) AudioManager::Manager->PlayOneShot(AUDIO::GEARSHIFT);
  // Flipped before anything else, because the meshes, targets, look point and shifter below all
  // read the new gear.
  ForwardGear = !ForwardGear;

  SetActive(frontMesh.get(), ForwardGear);
  SetActive(backMesh.get(), !ForwardGear);
  SetActive(frontTarget ? &frontTarget->gameObject() : nullptr, ForwardGear);
  SetActive(reverseTarget ? &reverseTarget->gameObject() : nullptr, !ForwardGear);

  ::GameManager* game = Game();
  // The proxy is moved, not the camera: the camera follows and looks at it, so it swings round by
  // itself.
  engine::Transform* lookPoint = LookPoint();
  if (game && game->lookAtProxy && lookPoint)
    tween::Move(*game->lookAtProxy, lookPoint->position(), camerStopDuration)
        .SetEase(tween::Ease::OutQuad);
  else
    engine::Debug::LogWarning("CameraHandle: no look point for the gear on the vehicle", this);

  auto& sheet = SetReferenceCarGameObject::Instance;
  // The quad bike has no shifter to tilt: its handlebar shows the gear.
  if (sheet && sheet->is_QuardBikeActivity) {
    if (auto& bike = QuardBikeActivity::Instance) {
      if (ForwardGear) {
        bike->ForwardPressBTN();
      } else {
        bike->BackwardPressBTN();
      }
    }
    // Leaves even when no bike instance was found, so the shifter is not tilted in its place.
    return;
  }
  TiltShifter();
}

void CameraHandle::TiltShifter() {
  // Falls back to the global instance while LevelReady has not yet stored one.
  const engine::Ref<::DashBoard>& dashBoard = DashBoard ? DashBoard : ::DashBoard::Instance;
  if (!dashBoard) return;
  const int32_t current = dashBoard->currentShifter_3d;
  if (current < 0 || current >= static_cast<int32_t>(dashBoard->shifters.size())) return;
  const engine::Ref<engine::GameObject>& shifter = dashBoard->shifters[current];
  if (!shifter) return;
  engine::Transform& pose = shifter->transform();
  const engine::Vector3 angles = pose.localEulerAngles();
  // Only the x angle shows the gear, 0 for forward and -70 for reverse; y and z keep the shifter's
  // own orientation.
  pose.SetLocalRotation(engine::Quaternion::Euler(ForwardGear ? 0.0f : -70.0f, angles.y, angles.z));
}

vcam::FollowOffset* CameraHandle::Body() {
  // Looked up again whenever the stored reference is empty, so callers work before LevelReady has
  // filled it. Null without a camera or body.
  if (!followOffset && virtualCamera) followOffset = virtualCamera->followOffset();
  return followOffset.get();
}

::GameManager* CameraHandle::Game() const {
  // The stored manager comes first; the lookup serves calls made before LevelReady has run.
  if (GameManager) return GameManager.get();
  return Refrence::Instance ? Refrence::Instance->GameManager.get() : nullptr;
}

engine::Transform* CameraHandle::LookPoint() const {
  ::GameManager* game = Game();
  if (!game || !game->GetCar) return nullptr;
  // Read from the current vehicle on every call, so a change of GetCar takes effect at the next
  // gear switch. Any missing link gives null, and VirtualCamera warns.
  auto* sheet = game->GetCar->GetComponent<SetReferenceCarGameObject>();
  if (!sheet) return nullptr;
  return ForwardGear ? sheet->cameraFrontLook.get() : sheet->cameraReverseLook.get();
}
