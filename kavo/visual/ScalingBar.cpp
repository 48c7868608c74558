/*
 * Remembers the starting x and y scale in awake(), from which update() later works out the scaled
 * axis.
 */
#include "kavo/visual/ScalingBar.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace KavoUtils::Visual {

void ScalingBar::setPrecentage(float value) {
    _precentage = std::clamp(value, 0.f, 100.f);
}

float ScalingBar::calculatePrecentage(std::int64_t current, std::int64_t total) {
    return static_cast<float>(static_cast<double>(current) * 100.0 / static_cast<double>(total));
}

float ScalingBar::calculatePrecentage(float current, float total) {
    return current * 100.f / total;
}

void ScalingBar::awake() {
    const engine::Vec3 s = transform().localScale();
    originalScale[ScaleOn::X] = s.x;
    originalScale[ScaleOn::Y] = s.y;
}

void ScalingBar::update() {
    // The old value starts at minus infinity, so the first update applies even a percentage of 0.
    if (_precentage == oldPrecentage) return;
    oldPrecentage = _precentage;
    engine::Vec3 s = transform().localScale();
    // Working from the remembered scale keeps changes from compounding: 25 percent of an original
    // 2 gives 25 * 2 / 100 = 0.5.
    const float scaled = _precentage * originalScale[scaleType] / 100.f;
    if (scaleType == ScaleOn::X)
        s.x = scaled;
    else
        s.y = scaled;
    transform().setLocalScale(s);
}

}  // namespace KavoUtils::Visual
