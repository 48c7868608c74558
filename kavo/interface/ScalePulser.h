#pragma once
// Makes an object pulse in size.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace KavoUtils::Interface {

class ScalePulser : public engine::Component {
public:
    float defaultDuration = 1.f;
    engine::Vec3 defaultScaleAmount{0.1f, 0.1f, 0};
    engine::Vec3 oldScale{1, 1, 1};
    bool isShaking = false;
    engine::Tween pulsating;

    /// Grows by `scaleAmount` over half of `duration` (seconds), shrinks back over the other half,
    /// until endPulsating.
    void startPulsating(engine::Vec3 scaleAmount, float duration);
    void startPulsating() { startPulsating(defaultScaleAmount, defaultDuration); }
    /// Stops and puts the scale back at once.
    void endPulsating();

protected:
    void awake() override;

private:
    engine::Routine pulse(engine::Vec3 scaleAmount, float duration);
    engine::RoutineId routine_ = 0;
};

}  // namespace KavoUtils::Interface
