#pragma once
// Presses and releases of the primary pointer on a scene object, read straight from the engine's
// input: the world point under the pointer (main camera) and the colliders found there.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Object;
}

namespace KavoUtils::GameUtil {

/// The pointer events a toolkit object reacts to, named as the object mouse events are.
enum class PointerEventType { DOWN, UP, CLICK };

/// Makes its object (which needs a 2D collider) report presses of the primary button or of the
/// first finger: `DOWN` when it goes down over the object, `UP` then `CLICK` when it is released
/// over it. Of several such objects under the pointer only the front-most one hears it.
class PointerEvents : public engine::Component {
public:
    /// Handlers get the object and the event type; the object pointer is for the call only.
    engine::Event<engine::Object*, PointerEventType> PointerEvent;

    /// Raises an event as if the pointer did (tests and simulated presses).
    void dispatch(PointerEventType type);

protected:
    void update() override;
};

/// The front-most active object with an enabled PointerEvents under the pointer, or null (also
/// without a main camera). Looked up once a frame; the result is for the current call only.
engine::Object* objectUnderPointer();

}  // namespace KavoUtils::GameUtil
