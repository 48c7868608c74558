#pragma once
// One frame's pointer state, from the mouse (which the engine also drives from the first
// touch) or from one touch.

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace KavoUtils::Events {

struct MouseState {
    bool Button0Up = false, Button1Up = false, Button2Up = false;
    bool Button0Down = false, Button1Down = false, Button2Down = false;
    bool Button0Pressed = false, Button1Pressed = false, Button2Pressed = false;
    /// Window pixels, origin at the bottom left.
    engine::Vec3 Position;
    bool IsTouch = false;

    static MouseState CreateFromInput();
    /// Button 0 from the touch's phase; buttons 1 and 2 stay up.
    static MouseState CreateFromTouch(const engine::Touch& touch);
};

}  // namespace KavoUtils::Events
