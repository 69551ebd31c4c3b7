#pragma once
// Easing curves: progress 0..1 in, eased progress out (OutBack and OutElastic overshoot 1).
namespace eng {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutBounce,
    InSine,
    OutSine,
    InOutSine,
    OutElastic,
};

// t is clamped to 0..1; 0 maps to 0 and 1 to 1 for every curve.
float EaseValue(Ease ease, float t);

}  // namespace eng
