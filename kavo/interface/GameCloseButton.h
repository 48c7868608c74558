#pragma once
// The close button of a game scene (and Escape): back to the chapter screen, once.

#include "engine/core/Component.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class Object;
}

namespace KavoUtils::Interface {

class GameCloseButton : public engine::Component {
public:
    /// Leaves the game: the chapter steps back to the action before the game (skipping NONE
    /// place-holders) and the chapter screen opens; with no chapter open, the debug scene list
    /// (when it runs) or "Interface" opens instead. Does nothing while a scene loads or after
    /// the first exit.
    virtual void doExit();
    void handleCloseGame(engine::Object* target, KavoUtils::Events::MouseEventType type);

protected:
    void awake() override;
    void update() override;
    bool canExit = true;
};

}  // namespace KavoUtils::Interface
