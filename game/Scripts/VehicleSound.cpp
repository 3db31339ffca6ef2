/*
 * Turns presses on the HUD element into calls to the AudioManager, which owns the sound sources.
 * Start launches LevelReady, which fills in the level and car references once the scene has
 * loaded; until then presses are ignored. A press swaps the idle sound for the running loop and
 * sets isEngineSoundPlaying, which lets Update drive the volume and the release fade the loop out.
 */
#include "game/Scripts/VehicleSound.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/vehicle/CarController.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;

bool IsTruck() {
  const auto& sheet = SetReferenceCarGameObject::Instance;
  return sheet && sheet->isTruck;
}

// Without a camera handle the vehicle counts as driving forward.
bool InReverse() {
  const auto& locator = Refrence::Instance;
  return locator && locator->CameraHandle && !locator->CameraHandle->ForwardGear;
}

// The truck flag is tested first, so it wins if both flags are set; with no sheet the plain engine
// loop plays.
const std::string& RunningLoop() {
  const auto& sheet = SetReferenceCarGameObject::Instance;
  if (sheet && sheet->isTruck) return AUDIO::TRUCK_LOOP;
  if (sheet && sheet->is_QuardBikeActivity) return AUDIO::QUARBIKE_LOOP;
  return AUDIO::ENGINE_LOOP;
}

}  // namespace

VehicleSound::VehicleSound()
    : PointerHandler(engine::PointerEvent::Down | engine::PointerEvent::Up) {}

void VehicleSound::Awake() {
  if (!Instance) Instance = this;
}

void VehicleSound::Start() {
  StartCoroutine(LevelReady());
}

engine::Routine VehicleSound::LevelReady() {
  const engine::Ref<GameManager> game =
      Refrence::Instance ? Refrence::Instance->GameManager : engine::Ref<GameManager>();
  if (!game) {
    engine::Debug::LogWarning("VehicleSound: no GameManager, the engine stays silent", this);
    co_return;
  }
  // Awaited by name: our compiler destroys a temporary awaitable twice.
  const engine::WaitUntil levelReady([game] { return !game || game->sceneLoaded; });
  co_await levelReady;
  if (!game) co_return;
  getLevelReference = GetLevelReference::Instance;
  // A null controller still lets the loop start on a press, but Update then leaves the volume
  // alone.
  carController = game->GetCar ? game->GetCar->GetComponent<CarController>() : nullptr;
}

bool VehicleSound::CraneActivityOn() const {
  return getLevelReference && getLevelReference->craneActivity_On;
}

void VehicleSound::OnPointerDown(engine::PointerEventData&) {
  if (!getLevelReference || CraneActivityOn()) return;
  AudioManager* audio = AudioManager::Manager.get();
  if (!audio) return;
  audio->FadeOutEngineIdle();
  engine::Debug::Log(std::string("Truck ") + (IsTruck() ? "True" : "False"), this);
  audio->CarRunningSound(RunningLoop(), 0.1f);
  // A truck in reverse gets a second sound on top of the loop. The gear is read at the press, so a
  // later gear change does not start it.
  if (IsTruck() && InReverse()) audio->TruckBackSound(AUDIO::TRUCK, 0.5f);
  isEngineSoundPlaying = true;
}

void VehicleSound::OnPointerUp(engine::PointerEventData&) {
  if (!isEngineSoundPlaying || CraneActivityOn()) return;
  isEngineSoundPlaying = false;
  AudioManager* audio = AudioManager::Manager.get();
  if (!audio) return;
  audio->FadeOutEngineRunning();
  if (IsTruck()) audio->StopTruckBack_Sound();
}

// Speed 15 of a top speed of 30 gives volume 0.5. Abs makes reversing as loud as driving forward.
void VehicleSound::Update() {
  if (!isEngineSoundPlaying || !carController || !AudioManager::Manager) return;
  const float top = carController->maxSpeed;
  // A vehicle without a top speed would make the volume not a number.
  const float share =
      top > 0.0f ? engine::Mathf::Clamp01(engine::Mathf::Abs(carController->forwardSpeed()) / top)
                 : 0.0f;
  AudioManager::Manager->SetVolume(share);
}
