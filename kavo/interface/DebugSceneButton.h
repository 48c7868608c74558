#pragma once
// A button of the debug scene list: its object's name is the scene it opens.

#include "engine/core/Component.h"

namespace KavoUtils::Interface::DebugUtils {

class DebugSceneButton : public engine::Component {
public:
    /// Forgets the last game's result and loads the scene named like the object, at once and
    /// directly in the engine (no loading screen, no Navigator).
    void openScene();

protected:
    /// Shows the object's name in the first child's UI text and listens to the UI button.
    void awake() override;
};

}  // namespace KavoUtils::Interface::DebugUtils
