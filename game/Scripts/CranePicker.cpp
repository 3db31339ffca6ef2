/*
 * Runs the crane's hook, which takes one piece of wood at a time. Trigger contacts set isWood or
 * isDrop, and PushButton acts on them. A pick stretches the line, hangs the piece under
 * storeParentPoint, turns the claws and draws the line in; pickSoundPlay stays true throughout,
 * which keeps CaraneControler from starting a drag. A drop moves the piece to the load bed,
 * strikes it from the activity's list and then either readies the next piece or ends the activity.
 */
#include "game/Scripts/CranePicker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Scripts/CaraneControler.h"
#include "game/Scripts/CraneActivity.h"
#include "game/Scripts/Tutorial.h"
#include "packages/outline/Outline.h"
#include "packages/tween/TransformTweens.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::TagComponent;

// Beyond the 15 to which the drag handle lowers the line by default, so a pick still reaches
// further down.
constexpr float kPickLength = 25.0f;
constexpr float kReachDuration = 0.5f;
constexpr float kDrawInDuration = 2.0f;
constexpr float kClawDuration = 0.5f;
constexpr float kClawAngle = 45.0f;
constexpr size_t kPiecesLeftAtEnd = 2;

const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Takes a pointer to a member of Tutorial, so callers can name a hint without first checking that
// a Tutorial exists.
void ShowHint(engine::Ref<engine::GameObject> Tutorial::*hint, bool shown) {
  if (Tutorial::Instance) SetActive((*Tutorial::Instance).*hint, shown);
}

void PlayOnce(const std::string& clip) {
  if (AudioManager::Manager) AudioManager::Manager->PlayOneShot(clip);
}

void SetOutlineColor(engine::Transform& piece, engine::Color color) {
  if (auto* outline = piece.gameObject().GetComponent<outline::Outline>())
    outline->outlineColor = color;
}

void SpotLightGreen(bool green) {
  if (CraneActivity::Instance) CraneActivity::Instance->SetSpotLightGreen(green);
}

engine::Transform* Line() {
  return CraneActivity::Instance ? CraneActivity::Instance->craneLazer.get() : nullptr;
}

}  // namespace

void CranePicker::Awake() {
  if (!Instance) Instance = this;
}

// Read from the hierarchy, not from a flag: hanging a piece under storeParentPoint makes it true,
// and moving the piece to another parent makes it false.
bool CranePicker::Carrying() const {
  return storeParentPoint && storeParentPoint->childCount() > 0;
}

void CranePicker::OnTriggerEnter(engine::Collider& other) {
  const auto* tag = other.gameObject().GetComponent<TagComponent>();
  if (!tag) return;
  // The load decides which contact counts: wood matters to an empty hook, the drop area to a
  // loaded one.
  if (tag->IsTag(AllTags::Wood) && !Carrying()) {
    isWood = true;
    currantWood = &other.transform();
    SetOutlineColor(other.transform(), kGreen);
    SpotLightGreen(true);
    ShowHint(&Tutorial::Level_7_PickWoodDialogue, true);
  } else if (tag->IsTag(AllTags::WoodDrop) && Carrying()) {
    dropArea = &other.transform();
    SpotLightGreen(true);
    isDrop = true;
    ShowHint(&Tutorial::Level_7_DropWoodDialogue, true);
  }
}

void CranePicker::OnTriggerExit(engine::Collider& other) {
  const auto* tag = other.gameObject().GetComponent<TagComponent>();
  if (!tag) return;
  if (tag->IsTag(AllTags::Wood)) {
    // currantWood stays set, because a pick already under way still needs it in AttachPiece.
    isWood = false;
    SetOutlineColor(other.transform(), engine::Color::white());
    SpotLightGreen(false);
    ShowHint(&Tutorial::Level_7_PickWoodDialogue, false);
  } else if (tag->IsTag(AllTags::WoodDrop)) {
    isDrop = false;
    SpotLightGreen(false);
    ShowHint(&Tutorial::Level_7_DropWoodDialogue, false);
  }
}

void CranePicker::PushButton() {
  // Wood comes first, so AttachPiece has to clear isWood before a push can drop the piece.
  if (isWood) {
    Pick();
  } else if (isDrop && currantWood) {
    Drop();
  }
}

void CranePicker::Pick() {
  pickSoundPlay = true;
  PlayOnce(AUDIO::CRANEPIC_WOOD);
  ShowHint(&Tutorial::Level_7_PickWoodDialogue, false);
  engine::Transform* line = Line();
  if (!line) {
    AttachPiece();
    return;
  }
  // The piece is attached when the stretch ends, half a second later; without a line it is
  // attached at once.
  tween::ScaleY(*line, kPickLength, kReachDuration).OnComplete([this] { AttachPiece(); });
}

void CranePicker::AttachPiece() {
  if (currantWood && storeParentPoint) {
    currantWood->SetParent(storeParentPoint.get(), false);
    // Zero offset and no rotation put the piece exactly on the holder, wherever it lay when it was
    // picked.
    currantWood->SetLocalPosition(engine::Vector3::zero());
    currantWood->SetLocalRotation(engine::Quaternion::identity());
  }
  TurnClaws(kClawAngle);
  isWood = false;
  // Runs after the two-second draw-in, or at once without a line. Both ways must reach it, since
  // it clears pickSoundPlay and so lets the handle be dragged again.
  auto finish = [this] {
    if (CraneActivity::Instance) SetActive(CraneActivity::Instance->dropWoodVFX, true);
    ShowHint(&Tutorial::Level_7_WoodDropIndecator, true);
    if (CaraneControler::Instance) SetActive(CaraneControler::Instance->arrow, true);
    pickSoundPlay = false;
  };
  if (engine::Transform* line = Line())
    tween::ScaleY(*line, 1.0f, kDrawInDuration).OnComplete(finish);
  else
    finish();
  if (currantWood) {
    if (auto* outline = currantWood->gameObject().GetComponent<outline::Outline>())
      outline->SetEnabled(false);
  }
  SpotLightGreen(false);
  auto& activity = CraneActivity::Instance;
  if (activity && activity->pickWoodPieces.size() == 1) SetActive(activity->vfxWood, false);
}

void CranePicker::Drop() {
  PlayOnce(AUDIO::WOOD_DROP);
  ShowHint(&Tutorial::Level_7_DropWoodDialogue, false);
  // Held separately because currantWood is cleared before the list is searched for this piece.
  engine::GameObject& piece = currantWood->gameObject();
  engine::Transform* bed = nullptr;
  if (CraneActivity::Instance && CraneActivity::Instance->dropWoodVFX)
    bed = CraneActivity::Instance->dropWoodVFX->transform().parent();
  currantWood->SetParent(bed, true);
  // From here physics moves the piece: no longer kinematic, it can fall, and a solid capsule lets
  // it rest on what it lands on.
  if (auto* body = piece.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
  if (auto* capsule = piece.GetComponent<engine::CapsuleCollider>()) capsule->SetIsTrigger(false);
  // A delivered piece is never taken for wood again.
  if (auto* tag = piece.GetComponent<TagComponent>()) engine::Destroy(tag);
  TurnClaws(0.0f);
  SpotLightGreen(false);
  // isDrop may still be set, so this is what makes a second push over the drop area do nothing.
  currantWood = nullptr;
  auto& activity = CraneActivity::Instance;
  if (!activity) return;
  auto& pieces = activity->pickWoodPieces;
  std::erase_if(pieces,
                [&piece](const engine::Ref<engine::GameObject>& p) { return p.get() == &piece; });
  // Counted after the removal: with five pieces listed, the third drop leaves two and ends the
  // activity.
  if (pieces.size() == kPiecesLeftAtEnd) {
    activity->ActivityComplete();
    return;
  }
  // Switching on just the front piece's capsule makes the pieces available in list order.
  if (pieces.empty() || !pieces.front()) return;
  if (auto* capsule = pieces.front()->GetComponent<engine::CapsuleCollider>())
    capsule->SetEnabled(true);
}

void CranePicker::TurnClaws(float angle) {
  engine::Transform& hook = transform();
  for (int i = 0; i < 2 && i < hook.childCount(); ++i) {
    // The first two children turn opposite ways: 45 gives -45 and 45, and 0 brings both back.
    const float z = i == 0 ? -angle : angle;
    tween::LocalRotate(*hook.GetChild(i), engine::Vector3{0.0f, 0.0f, z}, kClawDuration);
  }
}
