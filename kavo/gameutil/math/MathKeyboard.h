#pragma once
// An on-screen keyboard of scene objects that reports which key was clicked.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace KavoUtils::MathUtil {

enum class MathKeyType { DELETE = 0, ADD = 1, SUBTRACT = 2, MULTIPLY = 3, DIVIDE = 4, NUMBER = 5, EQUAL = 6 };

/// Each key needs a 2D collider; it gets a MouseEventSystem. A click on number key i raises
/// (NUMBER, i, key); a click on a special key raises its type with key value -1. The keys are
/// wired when the component starts, so a scene builder may set them after adding it.
class MathKeyboard : public engine::Component {
public:
    /// Key i types digit i.
    std::vector<engine::Handle<engine::Object>> numberKeys;
    engine::Handle<engine::Object> AddKey;
    engine::Handle<engine::Object> SubKey;
    engine::Handle<engine::Object> MultiplyKey;
    engine::Handle<engine::Object> DivideKey;
    engine::Handle<engine::Object> DeleteKey;
    engine::Handle<engine::Object> EqualKey;

    /// Key type, key value and the key's object (for the call only).
    engine::Event<MathKeyType, int, engine::Object*> MathKeyPressed;

    /// Raises the event as a click on that key would.
    void press(MathKeyType type, int value, engine::Object* key);

protected:
    void start() override;
    void onDestroy() override;

private:
    void wire(engine::Object* key, MathKeyType type, int value);
    std::vector<std::pair<engine::Handle<engine::Object>, engine::EventId>> subscriptions;
};

}  // namespace KavoUtils::MathUtil
