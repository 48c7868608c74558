#pragma once
// The continue and restart buttons of a game's result screen.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class Object;
}

namespace KavoUtils::Interface {

class GameControl : public engine::Component {
public:
    /// Scene values.
    engine::Handle<engine::Object> continueButton;
    engine::Handle<engine::Object> restartButton;

    /// The finished game, for the restart button; whoever shows the result screen sets them.
    static std::int32_t lastOutroCapIndex;
    static std::int32_t lastOutroGameIndex;

    /// Back to the chapter screen.
    void doContinueClick(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// The game scene "cap" + lastOutroCapIndex + "game" + lastOutroGameIndex again.
    void doRestartClick(engine::Object* target, KavoUtils::Events::MouseEventType type);

protected:
    // The buttons are scene values set after the component is added, so they are wired here.
    void start() override;
};

}  // namespace KavoUtils::Interface
