#pragma once

namespace tween {

// The easing curves of every tween. Each maps 0 to 0 and 1 to 1 exactly; Back and Elastic
// overshoot in between, so values may leave the start-to-end range mid-way.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Single tweens start with OutQuad: quick off the mark and settling softly, which suits the UI
// slides, fades and camera moves the game makes without naming an ease. Sequences run their
// own timeline linearly and leave the curves to their tweens.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for a linear progress t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace tween
