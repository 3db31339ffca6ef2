/*
 * Turns a press into one action chosen by the current vehicle, a siren toggle or a crane press,
 * and plays a short in-and-out motion on the button itself. OnPointerDown closes the isPress gate
 * and OnPointerUp opens it again, so holding the button acts once.
 */
#include "game/Scripts/PushBTN.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Debug.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/CranePicker.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TransformTweens.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;

constexpr float kStroke = 0.2f;

tween::Tween MoveAlong(engine::Transform& transform, int axis, float to) {
  switch (axis) {
    case 0:
      return tween::LocalMoveX(transform, to, kStroke);
    case 1:
      return tween::LocalMoveY(transform, to, kStroke);
    default:
      return tween::LocalMoveZ(transform, to, kStroke);
  }
}

}  // namespace

PushBTN::PushBTN() : PointerHandler(engine::PointerEvent::Down | engine::PointerEvent::Up) {}

void PushBTN::OnPointerDown(engine::PointerEventData&) {
  if (!isPress) return;
  const auto& sheet = SetReferenceCarGameObject::Instance;
  if (sheet && sheet->isPoliceCar) {
    ToggleSiren(AUDIO::POLICECAR, 0.2f);
    Move(0, 0.0f, -0.05834129f);
  } else if (sheet && sheet->is_FireTruck) {
    ToggleSiren(AUDIO::FIRETRUCK_SRN, 0.5f);
    Move(2, 0.115f, 0.05134928f);
  } else if (CranePicker::Instance) {
    CranePicker::Instance->PushButton();
    Move(1, 0.0f, 0.2107608f);
  } else {
    // Returning here leaves isPress set, since nothing was triggered and no motion was started.
    engine::Debug::LogWarning("PushBTN: no crane on this level, the press does nothing", this);
    return;
  }
  isPress = false;
}

void PushBTN::OnPointerUp(engine::PointerEventData&) {
  isPress = true;
}

void PushBTN::ToggleSiren(const std::string& clip, float volume) {
  // A counter of 0 stands for a siren that is sounding, so the first press silences it and leaves
  // 1. The next press finds 1, starts the siren and puts the counter back to 0.
  const bool running = counter == 0;
  ++counter;
  AudioManager* audio = AudioManager::Manager.get();
  const auto& sheet = SetReferenceCarGameObject::Instance;
  if (running) {
    if (audio) audio->StopPoliceSRN();
    if (sheet && sheet->policeCarSRN) sheet->policeCarSRN->SetActive(false);
    return;
  }
  if (audio) audio->PoliceSRNSound(clip, volume);
  if (sheet && sheet->policeCarSRN) sheet->policeCarSRN->SetActive(true);
  counter = 0;
}

void PushBTN::Move(int axis, float pressed, float rest) {
  // A press during the last motion starts anew from where the button is.
  motion_.Kill();
  // Two strokes of 0.2 s each run one after the other, 0.4 s in all. `rest` is an absolute local
  // coordinate, so an interrupted motion still ends at the same place.
  motion_ = tween::Sequence::Create(*this)
                .Append(MoveAlong(transform(), axis, pressed).SetEase(tween::Ease::Linear))
                .Append(MoveAlong(transform(), axis, rest).SetEase(tween::Ease::Linear));
}
