#pragma once
// A blinking caret: switches its sprite between two colours while `blink` is on.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class RenderComponent;
}

namespace KavoUtils::MathUtil {

class Blinker : public engine::Component {
public:
    engine::Color fullColor{1, 1, 1, 1};
    engine::Color blinkColor{1, 1, 1, 0.8f};
    /// Seconds of game time per phase.
    float blinkDuration = 0.3f;
    bool blink = false;
    /// Fully transparent while not blinking.
    bool hideAfterDisplay = false;
    /// The renderer that blinks; the object's own when not set.
    engine::Handle<engine::RenderComponent> blinkerRenderer;

    bool blinkerActive() const { return _blinkerActive; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

private:
    void takeRenderer();
    engine::Routine blinkRoutine();
    bool _blinkerActive = true;
    bool needsReactivation = true;
    engine::RoutineId routine = 0;
};

}  // namespace KavoUtils::MathUtil
