/*
 * Runs the photo step of the zoo view, from the tap on the shutter to the return to driving.
 * CapturePhoto starts a routine that hides the UI, renders the capture camera into a texture,
 * shows the result and schedules an automatic Skip. Skip and SaveToGallery both advance
 * picCounter, which also picks the strip slot of the next photo, and either can lead to
 * EndPhotoStep. That method sets stepEnded_, cancels pending skips and hands over to
 * PickAndDropActivity. Gallery results arrive later through a callback and are counted apart in
 * savedPhotos_.
 */
#include "game/Scripts/PhotoCapture.h"

#include <cstdio>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "engine/render/RenderTexture.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "packages/gallery/Gallery.h"
#include "packages/tween/Tweening.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;

// The pop-up stays up this long, and the step moves on by itself then.
constexpr float kPopUpTime = 2.0f;
// The third save ends the photo step.
constexpr int32_t kSavesToEnd = 3;
constexpr int kDepthBits = 24;

// The running game's level is preferred; the stored counter stands in when the reference holder or
// its game manager is absent.
int32_t MainLevel() {
  if (Refrence::Instance && Refrence::Instance->GameManager)
    return Refrence::Instance->GameManager->ClassicLevel();
  return PrefsManager::ReadCounter(PrefsManager::CLASSIC_LEVEL, 1, 1);
}

// The format needs a {0} for the main-mode level: on level 3, "level_{0}_capture" is logged as
// "level_3_capture".
void LogEvent(const char* format) {
  const std::string name = engine::Format(format, MainLevel());
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (!firebase) {
    engine::Debug::LogWarning("PhotoCapture: no FirebaseManager, event not logged: " + name);
    return;
  }
  firebase->LogEvent(name);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void PhotoCapture::Awake() {
  if (!Instance) Instance = this;
}

void PhotoCapture::Start() {
  // A photo is megabytes of pixels: their memory is readied now, not in the frame of the tap.
  engine::RenderTexture::Prepare(captureWidth, captureHeight);
}

// Zero padding gives each field a fixed width, so 7:05:09 in the morning becomes 070509 and names
// sort by time. The usual stamp is 15 characters, and snprintf cuts anything that would overrun
// the buffer.
std::string PhotoCapture::PhotoFileName(const engine::LocalDateTime& time) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return std::string("MyPhoto_") + stamp + ".png";
}

void PhotoCapture::CapturePhoto() {
  if (stepEnded_) {
    engine::Debug::Log("PhotoCapture: the photo step is over; no photo taken", this);
    return;
  }
  LogEvent("level_{0}_capture");
  StartCoroutine(CaptureRoutine());
}

// The hidden UI comes back whether or not the photo succeeded; a failed one then ends the routine
// with no pop-up and no automatic skip.
engine::Routine PhotoCapture::CaptureRoutine() {
  SetActive(uiToHideDuringCapture, false);
  // Waiting for the end of the frame lets it be drawn with the UI already hidden before the photo
  // is taken.
  co_await engine::WaitForEndOfFrame();
  if (AudioManager::Manager) AudioManager::Manager->PlayOneShot(AUDIO::PHOTO_CAPTURE);
  const bool taken = TakePhoto();
  SetActive(uiToHideDuringCapture, true);
  if (!taken) co_return;
  // A tap in the frame the step ended still keeps its photo, but nothing more comes of it.
  const bool stepGoesOn = !stepEnded_;
  if (stepGoesOn) {
    ShowPopUp(true);
    if (photoPanel_Pop) photoPanel_Pop->Restart();
  }
  ShowPhoto();
  if (!stepGoesOn) co_return;
  // Each photo adds its own pending skip, so several quick taps leave several here. They are kept
  // in a list so that EndPhotoStep can cancel them all; the first to fire normally ends the step.
  autoSkips_.push_back(tween::DelayedCall(*this, kPopUpTime, [this] {
    ShowPopUp(false);
    Skip();
  }));
}

// Makes a photo in fixed order: the camera renders into a temporary target, the target becomes the
// active one, and its pixels are copied into a new texture. On failure capturedPhoto keeps the
// previous photo.
bool PhotoCapture::TakePhoto() {
  if (!captureCamera) {
    engine::Debug::LogWarning("PhotoCapture: no capture camera; no photo taken", this);
    return false;
  }
  auto target = engine::RenderTexture::Create(captureWidth, captureHeight, kDepthBits);
  captureCamera->targetTexture = target;
  // The texture before stays where it is shown; this one is new.
  capturedPhoto = engine::Texture2D::Create(target->width(), target->height(),
                                            engine::TextureFormat::RGB24, false);
  captureCamera->Render();
  // ReadPixels copies from the active render texture, so the target has to be made active after
  // rendering and before the read.
  engine::RenderTexture::SetActive(target);
  capturedPhoto->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(target->width()),
                                         static_cast<float>(target->height())),
                            0, 0);
  capturedPhoto->filterMode = engine::FilterMode::Bilinear;
  capturedPhoto->wrapMode = engine::TextureWrapMode::Clamp;
  // ReadPixels fills the texture's CPU-side pixels; Apply sends them to the GPU, without which the
  // displays would not show the photo.
  capturedPhoto->Apply();
  // Camera and active slot let go of the target before it is released, so neither is left pointing
  // at a released texture.
  captureCamera->targetTexture = nullptr;
  engine::RenderTexture::SetActive(nullptr);
  target->Release();
  return true;
}

void PhotoCapture::ShowPhoto() {
  if (photoThumbnailDisplay) photoThumbnailDisplay->SetTexture(capturedPhoto);
  const auto slot = static_cast<size_t>(picCounter);
  // With three places, counters 0 to 2 are valid. Any other value still updates the thumbnail but
  // leaves the strip alone, and the warning appears once, not at each photo.
  if (picCounter < 0 || slot >= photoShow.size()) {
    if (!warnedStrip_)
      engine::Debug::LogWarning("PhotoCapture: the strip has no place " +
                                    std::to_string(picCounter) + "; the photo is not added to it",
                                this);
    warnedStrip_ = true;
    return;
  }
  if (!photoShow[slot]) return;
  photoShow[slot]->SetTexture(capturedPhoto);
  photoShow[slot]->gameObject().SetActive(true);
}

// Climbs two levels from the animated object; a missing step on the way gives null, which
// ShowPopUp takes as nothing to do.
engine::GameObject* PhotoCapture::PopUp() const {
  if (!photoPanel_Pop) return nullptr;
  engine::Transform* parent = photoPanel_Pop->transform().parent();
  engine::Transform* popUp = parent ? parent->parent() : nullptr;
  return popUp ? &popUp->gameObject() : nullptr;
}

void PhotoCapture::ShowPopUp(bool show) {
  if (engine::GameObject* popUp = PopUp()) popUp->SetActive(show);
}

void PhotoCapture::Skip() {
  // The step ends once: a later skip, pressed or pending, is nothing more.
  if (stepEnded_) return;
  LogEvent("level_{0}_capture_next");
  picCounter = PrefsManager::Add(picCounter, 1);
  // Counting from 0, one skip is enough to end the step, and so is a skip after one or two saves.
  if (picCounter >= 1) EndPhotoStep();
}

// picCounter counts presses of the button, while savedPhotos_ rises when the gallery reports
// success. The two can therefore differ while a save is pending or after one has failed.
void PhotoCapture::SaveToGallery() {
  picCounter = PrefsManager::Add(picCounter, 1);
  const std::string fileName = PhotoFileName(engine::Clock::Now());
  if (!capturedPhoto) {
    engine::Debug::Log("PhotoCapture: no photo taken yet; nothing saved", this);
  } else {
    // The gallery reports later, when this panel may be gone.
    gallery::Gallery::SaveImageToGallery(
        *capturedPhoto, kAlbum, fileName,
        [self = engine::Ref<PhotoCapture>(this)](const gallery::Gallery::Result& result) {
          if (!result.success) {
            engine::Debug::LogWarning("PhotoCapture: the photo was not saved: " + result.error,
                                      self.get());
            return;
          }
          if (self) ++self->savedPhotos_;
          engine::Debug::Log("PhotoCapture: photo saved to " + result.path.string(), self.get());
        });
  }
  // From a fresh counter, the first and second press leave the step open and the third ends it.
  if (picCounter >= kSavesToEnd) EndPhotoStep();
}

// Blocks until the gallery has reported, because the count is raised in the save callbacks;
// reading it earlier could miss a photo still being written.
int32_t PhotoCapture::SavedPhotoCount() const {
  gallery::Gallery::WaitForSaves();
  return savedPhotos_;
}

void PhotoCapture::EndPhotoStep() {
  if (stepEnded_) return;
  // Set before anything else is undone, so a Skip arriving during or after the teardown returns at
  // once.
  stepEnded_ = true;
  for (tween::Tween& pending : autoSkips_) pending.Kill();
  autoSkips_.clear();
  // Its own hide went with the auto-skip.
  ShowPopUp(false);
  if (PickAndDropActivity::Instance)
    PickAndDropActivity::Instance->ZooPicComplete();
  else
    engine::Debug::LogWarning("PhotoCapture: no PickAndDropActivity; the zoo view stays", this);
  // Gives back the driving UI that ZooActivity hid when the view opened.
  for (const auto& object : hideControlUI_Zoo) SetActive(object, true);
}
