/*
 * Swings an object's scale between its size at awake and a larger one, in a routine that starts
 * one tween per half period and waits it out. isShaking keeps a second start from adding a rival
 * routine.
 */
#include "kavo/interface/ScalePulser.h"

#include "engine/core/Object.h"

namespace KavoUtils::Interface {

void ScalePulser::awake() {
    oldScale = transform().localScale();
}

void ScalePulser::startPulsating(engine::Vec3 scaleAmount, float duration) {
    if (isShaking) return;
    isShaking = true;
    routine_ = startRoutine(pulse(scaleAmount, duration));
}

engine::Routine ScalePulser::pulse(engine::Vec3 scaleAmount, float duration) {
    const float half = duration / 2;
    while (isShaking) {
        pulsating = engine::Tweens::scale(object(), oldScale + scaleAmount, half).ease(engine::Ease::Linear);
        co_await engine::seconds(half);
        if (!isShaking) break;
        pulsating = engine::Tweens::scale(object(), oldScale, half).ease(engine::Ease::Linear);
        co_await engine::seconds(half);
    }
}

void ScalePulser::endPulsating() {
    if (isShaking) {
        // The running tween is killed before the scale is restored, or it would go on changing it.
        pulsating.kill();
        isShaking = false;
        stopRoutine(routine_);
        routine_ = 0;
    }
    transform().setLocalScale(oldScale);
}

}  // namespace KavoUtils::Interface
