#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace app {

// The autoplay's hand at the zoo's photo panel: it takes a photo with the capture button and
// saves each one with the save button well within the 2 s the pop-up stays; it takes a second
// photo, or ends the step with the skip button, or lets the step run out, as drawn from the
// seed, once per visit to the panel.
class Photographer {
 public:
  explicit Photographer(int32_t seed) : choices_(static_cast<uint32_t>(seed) ^ 0x5a00u) {}

  // The photo panel is up.
  static bool Active();

  // The button the finger should tap now, or null to wait; `now` is game time. Begin a new
  // visit with a different `visit` (the load of "GamePlay").
  engine::GameObject* Wanted(uint64_t visit, double now);
  // The tap on what Wanted answered went out.
  void Tapped(double now);

 private:
  enum class Plan { OnePhoto, TwoPhotos, SaveAndSkip };
  enum class Step { Capture, AwaitPhoto, Save, Skip, Wait };

  void Begin(uint64_t visit);
  void SeePhoto(double now);

  std::mt19937 choices_;
  uint64_t visit_ = 0;
  Plan plan_ = Plan::OnePhoto;
  Step step_ = Step::Capture;
  int photos_ = 0;
  double lastTapAt_ = 0.0;
  double photoAt_ = 0.0;
  // The photo seen last, not kept alive; a new one is the capture's answer.
  std::weak_ptr<void> seen_;
  engine::Ref<engine::GameObject> capture_;
  engine::Ref<engine::GameObject> save_;
  engine::Ref<engine::GameObject> skip_;
};

}  // namespace app
