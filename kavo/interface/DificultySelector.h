#pragma once
// The scene "DifficultySelector": a medium and a hard button in front of a game.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class Object;
}

namespace KavoUtils::Interface {

class DificultySelector : public engine::Component {
public:
    /// Scene values: the medium and the hard choice.
    engine::Handle<engine::Object> medieButton;
    engine::Handle<engine::Object> mareButton;
    bool clicked = false;

    /// The first click (while no scene loads) stores the difficulty and runs the game; with no
    /// chapter open it goes back to the debug scene list (when it runs) or "Interface".
    void dificultySelect(engine::Object* target, KavoUtils::Events::MouseEventType type);

protected:
    void start() override;
};

}  // namespace KavoUtils::Interface
