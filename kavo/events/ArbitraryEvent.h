#pragma once
// A plain "done" signal that subclasses raise when they finish.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Object;
}

namespace KavoUtils::Events {

class ArbitraryEvent : public engine::Component {
public:
    /// Argument: this component's scene object (transient).
    engine::Event<engine::Object*> Done;

    ArbitraryEvent() = default;
    /// Copies carry no subscribers.
    ArbitraryEvent(const ArbitraryEvent& other) : engine::Component(other) {}

    /// Raises Done.
    void dispatchEvent();
};

}  // namespace KavoUtils::Events
