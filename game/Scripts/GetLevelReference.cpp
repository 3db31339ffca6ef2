/*
 * Puts the level scene's data at the gameplay scene's disposal through the static Instance, which
 * Awake claims. Start fetches the camera and the arrow, starts the arrow routine and the walkers,
 * then loads decoration outside the challenge mode. The routine runs PlaceArrow once a frame for
 * the target at targetCounter, the index that PlayerTrigger raises at each checkpoint.
 * GameManager's LevelNo must be set before Start, because the decoration paths are built from it.
 */
#include "game/Scripts/GetLevelReference.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/UIManager.h"

namespace {

// The walkers' animation switch.
constexpr const char* kIsWalk = "IsWalk";

// The margins were laid out on this screen.
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;

}  // namespace

void GetLevelReference::Awake() {
  // The reference of an unloaded level counts as none, so the new level claims it.
  if (!Instance) Instance = this;
}

void GetLevelReference::Start() {
  mainCamera = engine::Camera::main();
  if (Refrence::Instance && Refrence::Instance->UIManager)
    arrowUI = Refrence::Instance->UIManager->arrow;
  else
    engine::Debug::LogWarning("GetLevelReference: no UIManager, the target arrow stays hidden",
                              this);
  // This comes before the isTimeTrials return, so the challenge levels get the arrow and the
  // walkers too.
  StartFollowTarget();
  for (const auto& walker : characterWalk_On)
    if (walker) walker->SetBool(kIsWalk, true);
  // The challenge levels come without decoration.
  if (SaveStaticData::isTimeTrials) return;
  LoadLevelParts();
}

void GetLevelReference::LoadLevelParts() {
  if (!Refrence::Instance || !Refrence::Instance->GameManager) {
    engine::Debug::LogWarning("GetLevelReference: no GameManager, no level parts loaded", this);
    return;
  }
  const std::string level = std::to_string(Refrence::Instance->GameManager->LevelNo);
  // Lighter sets for devices with less memory; the big ones get the full set on top.
  const int memory = engine::SystemInfo::systemMemorySize();
  // A reading of 3000 loads the tier0-2 set alone, 4000 the tier2-4 set alone, and 6000 the
  // tier2-4 set plus the full one.
  if (memory <= 3499) {
    LoadLevelPart("LevelParts0-2/lvl" + level + "_tier0-2");
    return;
  }
  LoadLevelPart("LevelParts2-4/lvl" + level + "_tier2-4");
  if (memory >= 5500) LoadLevelPart("LevelParts/lvl" + level + "_tier");
}

void GetLevelReference::LoadLevelPart(const std::string& path) {
  const engine::Template part = engine::Resources::Load(path);
  // A level without a part for this tier goes on undecorated, with a warning.
  if (part.empty()) {
    engine::Debug::LogWarning("LevelParts not found at path: " + path, this);
    return;
  }
  engine::Instantiate(part, engine::Vector3::zero(), engine::Quaternion::identity());
}

void GetLevelReference::StartFollowTarget() {
  if (followCoroutine) return;
  followCoroutine = StartCoroutine(FollowTargetCoroutine());
}

void GetLevelReference::StopFollowTarget() {
  if (!followCoroutine) return;
  StopCoroutine(followCoroutine);
  // An empty handle is what lets StartFollowTarget start the routine again later.
  followCoroutine = {};
  if (arrowUI) arrowUI->gameObject().SetActive(false);
}

engine::Routine GetLevelReference::FollowTargetCoroutine() {
  while (true) {
    PlaceArrow();
    const engine::NextFrame nextFrame;
    co_await nextFrame;
  }
}

void GetLevelReference::PlaceArrow() {
  // Past the last target the arrow keeps whatever it showed last.
  if (targetCounter < 0 || targetCounter >= static_cast<int32_t>(target.size())) return;
  const engine::Ref<engine::Transform>& current = target[static_cast<size_t>(targetCounter)];
  if (!current || !arrowUI) return;
  // The lookup is repeated each frame until a camera turns up, while warnedNoCamera_ keeps the
  // warning to one line.
  if (!mainCamera) mainCamera = engine::Camera::main();
  if (!mainCamera) {
    if (!warnedNoCamera_)
      engine::Debug::LogWarning("GetLevelReference: no main camera, the arrow waits", this);
    warnedNoCamera_ = true;
    return;
  }

  const auto width = static_cast<float>(engine::Screen::width());
  const auto height = static_cast<float>(engine::Screen::height());
  // Worked out again each frame, so a change of screen size is followed. At 540 x 2400 the edge
  // margin is 60 * 540 / 1080 = 30 and the top one 100 * 2400 / 1920 = 125.
  adjustedEdgePadding = edgePadding * width / kReferenceWidth;
  adjustedTopBannerHeight = topBannerHeight * height / kReferenceHeight;
  adjustedBottomBannerHeight = bottomBannerHeight * height / kReferenceHeight;
  const float e = adjustedEdgePadding;
  const float t = adjustedTopBannerHeight;
  const float b = adjustedBottomBannerHeight;

  const engine::Vector3 screen = mainCamera->WorldToScreenPoint(current->position());
  engine::GameObject& arrow = arrowUI->gameObject();
  // On the reference screen the arrow hides for x between 60 and 1020 and y between 100 and 1820.
  // The z test is needed because a point behind the camera can also project inside that area.
  if (screen.z > 0.0f && e < screen.x && screen.x < width - e && b < screen.y &&
      screen.y < height - t) {
    arrow.SetActive(false);
    return;
  }
  arrow.SetActive(true);

  const float cx = width / 2.0f;
  const float cy = height / 2.0f;
  const engine::Vector3 fromCentre{screen.x - cx, screen.y - cy, screen.z};
  // The depth counts in the length, but it shrinks dx and dy alike, so their signs and the angle
  // stay right. A target at the very centre gives 0 for both.
  const float length = fromCentre.magnitude();
  float dx = length > 0.00001f ? fromCentre.x / length : 0.0f;
  float dy = length > 0.00001f ? fromCentre.y / length : 0.0f;
  float targetHeight = screen.y;
  // Behind the camera the projection comes out mirrored through the centre.
  if (screen.z < 0.0f) {
    dx = -dx;
    dy = -dy;
    targetHeight = -screen.y;
  }
  // The arrow sits on the left or right edge, and a dx of 0 goes left. Its height follows the
  // target between the banners: on the reference screen the band is 1720, so a target at 960 gives
  // f = 0.5 and y = 960, and one at 3000 is held at 1820. Banners that fill the screen leave y at
  // the bottom margin.
  const float x = dx > 0.0f ? width - e : e;
  const float band = height - t - b;
  const float f = band > 0.0f ? engine::Mathf::Clamp01((targetHeight - b) / band) : 0.0f;
  const float y = b + band * f;
  arrowUI->SetPosition({x, y, 0.0f});

  // The angle is 0 for a target straight to the right and 90 for one straight up.
  float angle = std::atan2(dy, dx) * engine::Mathf::Rad2Deg;
  // Only when the edge distance is over half the screen does the arrow sit across the centre.
  if ((dx > 0.0f && x < cx) || (x > cx && dx <= 0.0f)) angle += 180.0f;
  arrowUI->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
}
