#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "packages/tween/Ease.h"
#include "packages/tween/LoopType.h"
#include "packages/tween/Tween.h"
#include "packages/tween/TweenId.h"

namespace tween {

// A tween authored on an object like any other field: what it animates, from and to, timing,
// ease and loops. Its tween is owned by this component, so it dies with it, and, like every
// tween, it runs whether or not the object is active.
//
// The fields are read whenever it plays or restarts: a builder sets them before the component
// is first enabled (when autoPlay plays it); code that changes them later calls Restart.
//
// Values live in from/to by kind: Move, LocalMove and Scale use x, y, z; Rotate and LocalRotate
// take Euler angles (degrees, the shortest way); Anchor uses x, y of the anchored position; Fade
// (a CanvasGroup on the target, else its Graphic), Fill (its Image) and Value use x.
class TweenComponent : public engine::Behaviour {
 public:
  enum class Kind { Move, LocalMove, Scale, Rotate, LocalRotate, Fade, Anchor, Fill, Value };

  Kind kind = Kind::LocalMove;
  // The object animated; empty for this component's own object.
  engine::Ref<engine::GameObject> target;
  // Without it the tween starts from the value the target had when it was first played, and
  // every restart goes back to that value.
  bool useFrom = false;
  engine::Vector3 from;
  engine::Vector3 to;
  float duration = 1.0f;
  Ease ease = kDefaultEase;
  float delay = 0.0f;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  // Plays when the component is enabled for the first time.
  bool autoPlay = true;
  TweenId id;
  bool unscaledTime = false;
  // The end is `to` added to the start (for rotations: the start turned by `to`).
  bool relative = false;
  // At every completion.
  engine::Event<> onComplete;
  // Each step of a Value tween.
  engine::Event<float> onValue;

  // Builds and plays the tween if it never ran, resumes it when paused; a finished or killed one
  // stays as it is (Restart plays it again).
  void Play();
  void Pause();
  // From the start again with the fields as they are now; the start shows at once.
  void Restart();
  void Restart(float newDelay);
  void Complete();
  void Kill();
  bool IsPlaying() const { return tween_.IsPlaying(); }
  // The last value a Value tween handed out.
  float value() const { return value_; }
  const Tween& tween() const { return tween_; }

  void OnEnable() override;

 private:
  engine::GameObject& TargetObject() const;
  bool ReadCurrent(engine::Vector3& out) const;
  Tween Build();
  Tween Make(engine::Vector3 start);

  Tween tween_;
  bool haveStart_ = false;
  engine::Vector3 capturedStart_;
  float value_ = 0.0f;
};

// Restarts every tween component on `root` and below it, inactive objects and disabled
// components included unless told otherwise.
void RestartAll(engine::GameObject& root, bool includeInactive = true);

}  // namespace tween
