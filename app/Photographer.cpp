#include "app/Photographer.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/PhotoCapture.h"

namespace app {

namespace {

// A player looks at the photo a moment before saving it, and waits a second between two
// captures; both leave the save well inside the 2 s before the step moves on.
constexpr double kLookAtPhoto = 0.3;
constexpr double kBetweenPhotos = 1.0;

engine::GameObject* Shown(const engine::Ref<engine::GameObject>& button) {
  return button && button->activeInHierarchy() ? button.get() : nullptr;
}

}  // namespace

bool Photographer::Active() {
  const auto& photo = PhotoCapture::Instance;
  return photo && photo->showPhoto_Panel && photo->showPhoto_Panel->activeInHierarchy() &&
         !photo->PhotoStepEnded();
}

void Photographer::Begin(uint64_t visit) {
  visit_ = visit;
  plan_ = static_cast<Plan>(std::uniform_int_distribution<int>(0, 2)(choices_));
  step_ = Step::Capture;
  photos_ = 0;
  seen_ = PhotoCapture::Instance ? PhotoCapture::Instance->capturedPhoto : nullptr;
  // Looked up once a visit: the panel's buttons stay where they are while it is up.
  capture_ = engine::GameObject::Find("CaptureBTN");
  save_ = engine::GameObject::Find("SaveBTN");
  skip_ = engine::GameObject::Find("PhotoSkipBTN");
}

void Photographer::SeePhoto(double now) {
  const std::shared_ptr<void> shown = PhotoCapture::Instance->capturedPhoto;
  const bool same = !shown.owner_before(seen_) && !seen_.owner_before(shown);
  if (!shown || same) return;
  seen_ = shown;
  ++photos_;
  photoAt_ = now;
  step_ = Step::Save;
}

engine::GameObject* Photographer::Wanted(uint64_t visit, double now) {
  if (!Active()) return nullptr;
  if (visit != visit_) Begin(visit);
  switch (step_) {
    case Step::Capture:
      if (photos_ > 0 && now - lastTapAt_ < kBetweenPhotos) return nullptr;
      return Shown(capture_);
    case Step::AwaitPhoto:
      SeePhoto(now);
      // A tap that took no photo is tried again.
      if (step_ == Step::AwaitPhoto && now - lastTapAt_ > kBetweenPhotos) step_ = Step::Capture;
      return nullptr;
    case Step::Save:
      return now - photoAt_ >= kLookAtPhoto ? Shown(save_) : nullptr;
    case Step::Skip:
      return Shown(skip_);
    case Step::Wait:
      return nullptr;
  }
  return nullptr;
}

void Photographer::Tapped(double now) {
  lastTapAt_ = now;
  switch (step_) {
    case Step::Capture:
      step_ = Step::AwaitPhoto;
      return;
    case Step::Save:
      if (plan_ == Plan::TwoPhotos && photos_ < 2)
        step_ = Step::Capture;
      else if (plan_ == Plan::SaveAndSkip)
        step_ = Step::Skip;
      else
        step_ = Step::Wait;
      return;
    case Step::Skip:
    case Step::AwaitPhoto:
    case Step::Wait:
      step_ = Step::Wait;
      return;
  }
}

}  // namespace app
