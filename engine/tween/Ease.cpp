/*
 * Turns a curve choice and raw progress into eased progress, using tweeny's easing functions over
 * the range 0 to 1, and turns a curve's name into its enum value. The two functions share no
 * state; a value found by name can be passed straight on for evaluation. A new curve needs an
 * enumerator, a case in the switch and a row in the name table.
 */
#include "engine/tween/Ease.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

// Each tweeny easing has a type of its own, hence the template. The float end points matter: the
// result takes their type, and whole-number ones would lose the fractions between 0 and 1.
template <class E>
float run(const E& e, float t) {
    return e.run(t, 0.f, 1.f);
}

}  // namespace

// Clamps, settles the two ends itself and leaves what lies between to tweeny. At t = 0.5, for
// example, InQuad gives 0.25 and OutQuad 0.75.
float evaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // The end points are exact whatever the curve's arithmetic, so a finished tween lands on its value.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return run(E::linear, t);
        case Ease::InQuad:
            return run(E::quadraticIn, t);
        case Ease::OutQuad:
            return run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return run(E::quadraticInOut, t);
        case Ease::InCubic:
            return run(E::cubicIn, t);
        case Ease::OutCubic:
            return run(E::cubicOut, t);
        case Ease::InOutCubic:
            return run(E::cubicInOut, t);
        case Ease::InQuart:
            return run(E::quarticIn, t);
        case Ease::OutQuart:
            return run(E::quarticOut, t);
        case Ease::InOutQuart:
            return run(E::quarticInOut, t);
        case Ease::InQuint:
            return run(E::quinticIn, t);
        case Ease::OutQuint:
            return run(E::quinticOut, t);
        case Ease::InOutQuint:
            return run(E::quinticInOut, t);
        case Ease::InSine:
            return run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return run(E::sinusoidalInOut, t);
        case Ease::InExpo:
            return run(E::exponentialIn, t);
        case Ease::OutExpo:
            return run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return run(E::exponentialInOut, t);
        case Ease::InCirc:
            return run(E::circularIn, t);
        case Ease::OutCirc:
            return run(E::circularOut, t);
        case Ease::InOutCirc:
            return run(E::circularInOut, t);
        case Ease::InBack:
            return run(E::backIn, t);
        case Ease::OutBack:
            return run(E::backOut, t);
        case Ease::InOutBack:
            return run(E::backInOut, t);
        case Ease::InElastic:
            return run(E::elasticIn, t);
        case Ease::OutElastic:
            return run(E::elasticOut, t);
        case Ease::InOutElastic:
            return run(E::elasticInOut, t);
        case Ease::InBounce:
            return run(E::bounceIn, t);
        case Ease::OutBounce:
            return run(E::bounceOut, t);
        case Ease::InOutBounce:
            return run(E::bounceInOut, t);
    }
    // Reached only by a value that is no enumerator, which then moves linearly. As the switch has
    // no default, a compiler can warn when a new enumerator lacks its case.
    return t;
}

bool easeFromName(std::string_view name, Ease& out) {
    // The size has to match the number of rows: a larger one would leave entries that pair an
    // empty name with Linear, and an empty string would then be accepted.
    static constexpr std::array<std::pair<std::string_view, Ease>, 31> names{{
        {"Linear", Ease::Linear},           {"InQuad", Ease::InQuad},
        {"OutQuad", Ease::OutQuad},         {"InOutQuad", Ease::InOutQuad},
        {"InCubic", Ease::InCubic},         {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic},   {"InQuart", Ease::InQuart},
        {"OutQuart", Ease::OutQuart},       {"InOutQuart", Ease::InOutQuart},
        {"InQuint", Ease::InQuint},         {"OutQuint", Ease::OutQuint},
        {"InOutQuint", Ease::InOutQuint},   {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
        {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
        {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
        {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
        {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    }};
    // A plain scan, at most 31 comparisons. The out parameter is written only on a match, so a
    // caller's preset value survives an unknown name.
    for (const auto& [n, e] : names)
        if (n == name) {
            out = e;
            return true;
        }
    return false;
}

}  // namespace engine
