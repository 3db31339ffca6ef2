#include <string>
#include <vector>

#include "content/levels/ActivityLevels.h"
#include "content/levels/LevelBlocks.h"
#include "content/levels/LevelScene.h"
#include "content/scenes/UiBuilders.h"
#include "content/templates/Passengers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PhotoCapture.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/ZoneType.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TweenComponent.h"
#include "packages/vcam/VirtualCamera.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr Vector3 kPickUp{0.0f, 0.0f, 35.0f};
constexpr Vector3 kViewpoint{0.0f, 0.0f, 85.0f};
constexpr Vector3 kDrop{0.0f, 0.0f, 160.0f};
// The zoo lies right of the road past the viewpoint; the camera there looks across at it.
constexpr Vector3 kZooCentre{25.0f, 0.0f, 100.0f};
constexpr Vector3 kZooCameraAt{3.0f, 4.5f, 84.0f};
constexpr Vector3 kZooLookAt{25.0f, 1.0f, 96.0f};
constexpr float kZooCameraFieldOfView = 50.0f;
constexpr int kStripSlots = 3;

const Color kFenceColor{0.45f, 0.3f, 0.15f, 1.0f};
const Color kNetColor{0.25f, 0.3f, 0.25f, 1.0f};
const Color kBarrierColor{0.95f, 0.55f, 0.1f, 1.0f};

// The driver's eye, a look from behind while the visitors board, and the eye again.
const std::vector<Vector3> kCameraPositions = {
    {0.0f, 0.1f, -2.7f}, {0.0f, 3.0f, -9.0f}, {0.0f, 0.1f, -2.7f}};

GameObject& Hidden(GameObject& object) {
  object.SetActive(false);
  return object;
}

GameObject& Target(const std::string& name, Vector3 at, ZoneType type) {
  auto& marker = blocks::TargetMarker(name, at, {0.0f, 0.0f, 1.0f});
  blocks::AddZone(marker, type);
  return marker;
}

// One animal as a player would know it from far: a body, and a head up front.
struct Animal {
  const char* name;
  Vector3 at;
  Vector3 body;
  Vector3 head;
  Vector3 headSize;
  Color color;
};

void BuildAnimals() {
  // Spread across the view from the viewpoint camera, the near ones low, none behind another.
  const Animal animals[] = {
      {"Giraffe",
       {23.4f, 0.0f, 96.7f},
       {1.0f, 1.3f, 2.2f},
       {0.0f, 3.3f, 1.0f},
       {0.4f, 2.6f, 0.4f},
       {0.95f, 0.75f, 0.2f, 1.0f}},
      {"Elephant",
       {31.8f, 0.0f, 98.0f},
       {2.6f, 2.6f, 4.0f},
       {0.0f, 1.6f, 2.4f},
       {1.2f, 1.4f, 1.0f},
       {0.55f, 0.55f, 0.58f, 1.0f}},
      {"Zebra",
       {18.0f, 0.0f, 95.7f},
       {0.8f, 1.0f, 2.0f},
       {0.0f, 1.5f, 1.1f},
       {0.4f, 0.6f, 0.5f},
       {0.95f, 0.95f, 0.95f, 1.0f}},
      {"Lion",
       {29.3f, 0.0f, 93.6f},
       {0.9f, 0.9f, 1.9f},
       {0.0f, 1.2f, 1.1f},
       {0.9f, 0.9f, 0.6f},
       {0.85f, 0.5f, 0.15f, 1.0f}},
  };
  for (const Animal& animal : animals) {
    auto& root = GameObject::Create(animal.name);
    root.transform().SetPosition(animal.at);
    // The legs lift the body off the ground by half its height.
    blocks::Block(std::string(animal.name) + "Body", {0.0f, animal.body.y, 0.0f}, animal.body,
                  animal.color, false, &root.transform());
    blocks::Block(std::string(animal.name) + "Head", animal.head, animal.headSize, animal.color,
                  false, &root.transform());
  }
}

// The enclosure's low fence, its pond and its trees.
void BuildEnclosure() {
  constexpr float kHalf = 12.0f;
  const struct {
    const char* name;
    Vector3 offset;
    Vector3 size;
  } fences[] = {
      {"FenceNear", {-kHalf, 0.6f, 0.0f}, {0.3f, 1.2f, 2.0f * kHalf}},
      {"FenceFar", {kHalf, 0.6f, 0.0f}, {0.3f, 1.2f, 2.0f * kHalf}},
      {"FenceBack", {0.0f, 0.6f, kHalf}, {2.0f * kHalf, 1.2f, 0.3f}},
      {"FenceFront", {0.0f, 0.6f, -kHalf}, {2.0f * kHalf, 1.2f, 0.3f}},
  };
  for (const auto& fence : fences)
    blocks::Block(fence.name, kZooCentre + fence.offset, fence.size, kFenceColor, true);
  blocks::Block("Pond", kZooCentre + Vector3{2.0f, 0.05f, 6.0f}, {8.0f, 0.1f, 4.0f},
                {0.15f, 0.45f, 0.85f, 1.0f}, false);
  const Vector3 trees[] = {{-8.0f, 0.0f, 9.0f}, {8.0f, 0.0f, 10.0f}, {9.0f, 0.0f, -6.0f}};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    blocks::Block("TreeTrunk" + n, kZooCentre + trees[i] + Vector3{0.0f, 1.5f, 0.0f},
                  {0.5f, 3.0f, 0.5f}, {0.4f, 0.25f, 0.1f, 1.0f}, true);
    blocks::Block("TreeTop" + n, kZooCentre + trees[i] + Vector3{0.0f, 4.5f, 0.0f},
                  {3.0f, 3.0f, 3.0f}, {0.15f, 0.6f, 0.2f, 1.0f}, false);
  }
}

// The visitors waiting beside the road at the pickup, facing it.
void BuildVisitors(PickAndDropActivity& activity) {
  const Vector3 spots[] = {{4.5f, 0.0f, 36.0f}, {5.5f, 0.0f, 38.0f}};
  const Color shirts[] = {{0.2f, 0.4f, 0.9f, 1.0f}, {0.9f, 0.4f, 0.6f, 1.0f}};
  for (int i = 0; i < 2; ++i)
    activity.pickUpCharacters.emplace_back(
        &Passenger("Visitor" + std::to_string(i + 1), spots[i], {-1.0f, 0.0f, 0.0f}, shirts[i]));
  // The kerb rail between them and the road, taken away as they set off.
  activity.collider_false =
      &blocks::Block("PickUpRail", {3.2f, 0.5f, 37.0f}, {0.15f, 1.0f, 6.0f}, kFenceColor, true);
}

GameObject& CameraObject(const std::string& name) {
  auto& object = GameObject::Create(name);
  object.transform().SetPosition(kZooCameraAt);
  object.transform().SetForward(kZooLookAt - kZooCameraAt);
  return object;
}

// The zoo view takes over from the gameplay camera while it is shown.
GameObject& BuildZooCamera() {
  auto& object = CameraObject("VirtualZooCamera");
  auto& view = object.AddComponent<vcam::VirtualCamera>();
  view.priority = 20;
  view.lens.fieldOfView = kZooCameraFieldOfView;
  return Hidden(object);
}

// Sees what the zoo view shows; only ever rendered by the photo panel.
engine::Camera& BuildCaptureCamera() {
  auto& camera = CameraObject("CaptureCamera").AddComponent<engine::Camera>();
  camera.fieldOfView = kZooCameraFieldOfView;
  camera.SetEnabled(false);
  return camera;
}

engine::RawImage& Photo(const std::string& name, GameObject& parent, Vector2 anchor,
                        Vector2 position, Vector2 size) {
  auto& image = ui::Widget(name, parent, anchor, position, size).AddComponent<engine::RawImage>();
  image.SetRaycastTarget(false);
  return image;
}

// The photo, popped up in the middle of the screen; the tween is on the photo, the pop-up two
// levels above it.
void BuildPopUp(PhotoCapture& photo, GameObject& panel) {
  auto& popUp =
      Hidden(ui::Widget("PhotoPopUp", panel, ui::kCentre, {0.0f, 150.0f}, {640.0f, 1000.0f}));
  auto& frame = ui::ImageWidget("PhotoFrame", popUp, ui::kCentre, {0.0f, 0.0f}, {600.0f, 960.0f},
                                "photo_frame");
  frame.GetComponent<engine::Image>()->SetRaycastTarget(false);
  auto& picture = Photo("PhotoThumbnail", frame, ui::kCentre, {0.0f, 0.0f}, {540.0f, 900.0f});
  auto& pop = picture.gameObject().AddComponent<tween::TweenComponent>();
  pop.kind = tween::TweenComponent::Kind::Scale;
  pop.autoPlay = false;
  pop.useFrom = true;
  pop.from = {0.6f, 0.6f, 0.6f};
  pop.to = {1.0f, 1.0f, 1.0f};
  pop.duration = 0.35f;
  pop.ease = tween::Ease::OutBack;
  photo.photoThumbnailDisplay = &picture;
  photo.photoPanel_Pop = &pop;
}

// The photos taken, small along the top right.
void BuildStrip(PhotoCapture& photo, GameObject& panel) {
  auto& strip =
      ui::Widget("PhotoStrip", panel, ui::kTopRight, {-140.0f, -700.0f}, {200.0f, 780.0f});
  for (int i = 0; i < kStripSlots; ++i) {
    auto& slot = Photo("PhotoShow" + std::to_string(i + 1), strip, ui::kTop,
                       {0.0f, -130.0f - 260.0f * static_cast<float>(i)}, {135.0f, 240.0f});
    Hidden(slot.gameObject());
    photo.photoShow.emplace_back(&slot);
  }
}

void BuildButtons(PhotoCapture& photo, GameObject& panel) {
  auto& buttons = ui::Stretched("PhotoButtons", panel);
  auto& capture = ui::ButtonWidget("CaptureBTN", buttons, ui::kBottomRight, {-220.0f, 300.0f},
                                   {240.0f, 240.0f});
  ui::Bind(capture, photo, [](PhotoCapture& p) { p.CapturePhoto(); });
  auto& save =
      ui::ButtonWidget("SaveBTN", buttons, ui::kBottomRight, {-220.0f, 600.0f}, {200.0f, 200.0f});
  ui::Bind(save, photo, [](PhotoCapture& p) { p.SaveToGallery(); });
  auto& skip =
      ui::ButtonWidget("PhotoSkipBTN", buttons, ui::kTop, {0.0f, -320.0f}, {260.0f, 110.0f});
  ui::Bind(skip, photo, [](PhotoCapture& p) { p.Skip(); });
  photo.uiToHideDuringCapture = &buttons;
}

// The driving UI of the gameplay scene that the zoo view puts away.
std::vector<engine::Ref<GameObject>> DrivingUi() {
  UIManager* ui = Refrence::Instance ? Refrence::Instance->UIManager.get() : nullptr;
  if (!ui) return {};
  std::vector<engine::Ref<GameObject>> objects;
  if (ui->restartBTN) objects.push_back(ui->restartBTN);
  if (ui->levelText) objects.emplace_back(&ui->levelText->gameObject());
  return objects;
}

// The photo panel on a canvas of its own, over the gameplay HUD.
PhotoCapture& BuildPhotoPanel(engine::Camera& captureCamera) {
  auto& canvas = GameObject::CreateWith<engine::RectTransform>("PhotoCanvas");
  canvas.AddComponent<engine::Canvas>();
  auto& panel = Hidden(ui::Stretched("PhotoPanel", canvas));
  auto& photo = GameObject::Create("PhotoCapture").AddComponent<PhotoCapture>();
  photo.captureCamera = &captureCamera;
  photo.showPhoto_Panel = &panel;
  photo.hideControlUI_Zoo = DrivingUi();
  BuildPopUp(photo, panel);
  BuildStrip(photo, panel);
  BuildButtons(photo, panel);
  return photo;
}

}  // namespace

void BuildZooLevel() {
  BuildLevelGround();
  auto& reference = GameObject::Create("LevelReference").AddComponent<GetLevelReference>();
  reference.cameraPositions = kCameraPositions;
  reference.dialouges = {"Pick up the visitors waiting by the road.",
                         "Take them to the zoo's viewpoint.", "Take a photo of the animals.",
                         "Drop the visitors at the gate."};
  auto& pickUp = Target("Target1", kPickUp, ZoneType::Pickup);
  auto& viewpoint = Hidden(Target("Target2", kViewpoint, ZoneType::ZooActivity));
  auto& drop = Hidden(Target("Target3", kDrop, ZoneType::Drop));
  reference.target = {&pickUp.transform(), &viewpoint.transform(), &drop.transform()};

  auto& activity = GameObject::Create("PickAndDropActivity").AddComponent<PickAndDropActivity>();
  activity.isZooLevel = true;
  BuildVisitors(activity);
  BuildAnimals();
  BuildEnclosure();
  // The net along the road hides the zoo until the viewpoint opens it.
  activity.zoojali =
      &blocks::Block("ZooJali", {8.0f, 1.75f, 96.0f}, {0.1f, 3.5f, 40.0f}, kNetColor, false);
  // The road past the viewpoint stays closed until the photo is done.
  activity.collider_false_2 = &blocks::Block("ViewpointBarrier", {0.0f, 0.6f, 112.0f},
                                             {10.0f, 1.2f, 0.4f}, kBarrierColor, true);
  activity.virtualZooCamera = &BuildZooCamera();
  BuildPhotoPanel(BuildCaptureCamera());
}

}  // namespace content
