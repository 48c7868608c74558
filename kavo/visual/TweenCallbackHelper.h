#pragma once
// Relays animation-clip events and tween callbacks to code.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Object;
}

namespace KavoUtils::Visual {

class TweenCallbackHelper : public engine::Component {
public:
    engine::Event<engine::Object*> TweenEventObject;
    engine::Event<const std::string&> TweenEventString;
    engine::Event<TweenCallbackHelper&> TweenEventTarget;

    TweenCallbackHelper() = default;
    /// Copies carry no subscribers.
    TweenCallbackHelper(const TweenCallbackHelper& other) : engine::Component(other) {}

    /// Raises TweenEventObject with `target`, or with this component's object when it is null.
    void dispatchWithObject(engine::Object* target);
    void dispatchWithString(const std::string& text);
    void dispatchWithCurrent();
};

}  // namespace KavoUtils::Visual
