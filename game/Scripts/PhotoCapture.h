#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "engine/ui/RawImage.h"
#include "packages/tween/Tween.h"
#include "packages/tween/TweenComponent.h"

// The zoo viewpoint's photo panel: takes a photo through its own camera, pops it up for 2 s,
// keeps it on the strip and saves it to the phone's gallery. Its buttons are bound in the scene.
class PhotoCapture : public engine::Behaviour {
 public:
  static inline engine::Ref<PhotoCapture> Instance;

  engine::Ref<engine::Camera> captureCamera;
  // Shows the latest photo.
  engine::Ref<engine::RawImage> photoThumbnailDisplay;
  // May be unset.
  engine::Ref<engine::GameObject> uiToHideDuringCapture;
  // The driving UI, hidden while the zoo view is open.
  std::vector<engine::Ref<engine::GameObject>> hideControlUI_Zoo;
  // The strip of photos taken, filled at picCounter.
  std::vector<engine::Ref<engine::RawImage>> photoShow;
  int32_t captureWidth = 1080;
  int32_t captureHeight = 1920;
  // The pop-up's entry animation; the pop-up is its object's grandparent.
  engine::Ref<tween::TweenComponent> photoPanel_Pop;
  // The latest photo; none before the first.
  std::shared_ptr<engine::Texture2D> capturedPhoto;
  // Skips and saves so far, and the strip slot of the next photo.
  int32_t picCounter = 0;
  // The photo panel with its buttons.
  engine::Ref<engine::GameObject> showPhoto_Panel;

  static constexpr const char* kAlbum = "MyPhotos";

  void Awake() override;
  void Start() override;

  void CapturePhoto();
  void SaveToGallery();
  void Skip();

  // "MyPhoto_" + yyyyMMdd_HHmmss + ".png", on the 24-hour clock.
  static std::string PhotoFileName(const engine::LocalDateTime& time);
  // Photos the gallery has actually written, once it has reported every save asked for.
  int32_t SavedPhotoCount() const;
  bool PhotoStepEnded() const { return stepEnded_; }

 private:
  engine::Routine CaptureRoutine();
  // False when there is no camera to take it with.
  bool TakePhoto();
  void ShowPhoto();
  void ShowPopUp(bool show);
  engine::GameObject* PopUp() const;
  // Once only: the pending auto-skips go and the zoo view closes.
  void EndPhotoStep();

  std::vector<tween::Tween> autoSkips_;
  bool stepEnded_ = false;
  int32_t savedPhotos_ = 0;
  bool warnedStrip_ = false;
};
