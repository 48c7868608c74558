#pragma once
// Easing curves for tweens.

#include <string_view>

namespace engine {

/// The curve a tween follows from start (0) to end (1). OutQuad is the default of every tween.
// clang-format off
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

/// Eased progress for raw progress `t` in [0, 1]: 0 at 0 and 1 at 1; Back and Elastic overshoot
/// in between. `t` outside [0, 1] is clamped.
float evaluateEase(Ease ease, float t);

/// "Linear", "OutQuad", ... as written in the enum (case-sensitive); false when unknown.
bool easeFromName(std::string_view name, Ease& out);

}  // namespace engine
