#pragma once

namespace wp {

// Robert Penner's easing curves, t and result in [0, 1] (back and elastic overshoot).
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InCirc, OutCirc, InOutCirc,
    InSine, OutSine, InOutSine,
    OutBack, InBack,
    OutElastic,
    OutBounce,
};

float Evaluate(Ease ease, float t);

}  // namespace wp
