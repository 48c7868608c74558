#pragma once
// The typed pointer events sent to scene objects, and what every receiver offers the processor.

#include <cstdint>

namespace KavoUtils::Events {

enum class MouseEventType : std::int32_t {
    CLICK = 0,         ///< the primary button is released over an object, right after UP
    DOUBLE_CLICK = 1,  ///< made from a CLICK by a receiver that has double clicks enabled
    OVER = 2,          ///< the pointer is still over the object it was over
    ENTER = 3,         ///< the pointer comes over an object
    DOWN = 4,          ///< the primary button goes down over an object
    PRESSED = 5,       ///< the primary button is held over an object (no DOWN or UP this frame)
    UP = 6,            ///< the primary button is released over an object
    EXIT = 7,          ///< the pointer leaves the object it was over
};

const char* toString(MouseEventType type);

/// Implemented by every mouse-event component.
class IMouseEventSystem {
public:
    virtual ~IMouseEventSystem() = default;
    /// Whether the pointer is over this component's object, as the processor last set it.
    virtual bool entered() const = 0;
    virtual void setEntered(bool entered) = 0;
    /// False once the component is being destroyed; the processor skips it then.
    virtual bool canProces() const = 0;
    /// Delivers one event.
    virtual void dispatchMouse(MouseEventType type) = 0;
};

}  // namespace KavoUtils::Events
