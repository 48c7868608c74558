/*
 * Fills one frame's pointer snapshot, either by polling the engine's three mouse buttons and
 * cursor or by translating a touch phase into the state of button 0.
 */
#include "kavo/events/MouseState.h"

namespace KavoUtils::Events {

MouseState MouseState::CreateFromInput() {
    using engine::Input;
    MouseState s;
    s.Button0Up = Input::getMouseButtonUp(0);
    s.Button1Up = Input::getMouseButtonUp(1);
    s.Button2Up = Input::getMouseButtonUp(2);
    s.Button0Down = Input::getMouseButtonDown(0);
    s.Button1Down = Input::getMouseButtonDown(1);
    s.Button2Down = Input::getMouseButtonDown(2);
    s.Button0Pressed = Input::getMouseButton(0);
    s.Button1Pressed = Input::getMouseButton(1);
    s.Button2Pressed = Input::getMouseButton(2);
    const engine::Vec2 p = Input::mousePosition();
    s.Position = {p.x, p.y, 0};
    s.IsTouch = false;
    return s;
}

MouseState MouseState::CreateFromTouch(const engine::Touch& touch) {
    using engine::TouchPhase;
    MouseState s;
    // Began sets both down and pressed, while Ended and Canceled set up without pressed, so a
    // touch does not count as held in the frame it is released.
    s.Button0Down = touch.phase == TouchPhase::Began;
    s.Button0Up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    s.Button0Pressed = touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved ||
                       touch.phase == TouchPhase::Stationary;
    s.Position = {touch.position.x, touch.position.y, 0};
    s.IsTouch = true;
    return s;
}

}  // namespace KavoUtils::Events
