#pragma once
// Turns an object so that its up side points at a touch or a given spot.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Object;
}

namespace KavoUtils::GameUtil {

/// With `AutoLook`, follows the first touch that began or moved in a frame (the mouse alone is
/// not followed). Angles are degrees, 0 pointing right, counter-clockwise positive.
class LookAtMouse : public engine::Component {
public:
    bool AutoLook = true;
    bool clamp = false;
    float minAngle = 0;
    float maxAngle = 0;

    bool IsSleeping() const { return _isSleeping; }

    /// Turns towards a world point (nothing while sleeping): rotation = angle - 90.
    void LookAtCoord(engine::Vec2 point);
    void LookAtObject(const engine::Object& target);
    /// Ignores LookAtCoord from the end of this frame for `seconds` of game time; a new Sleep
    /// replaces a running one.
    void Sleep(float seconds);
    void WakeUp();

protected:
    void update() override;

private:
    engine::Routine sleepFor(float seconds);
    bool _isSleeping = false;
    engine::RoutineId sleepRoutine = 0;
};

}  // namespace KavoUtils::GameUtil
