/*
 * Labels a debug button with its object's name and loads the scene of that same name on a click,
 * so renaming the object changes both the label and the target.
 */
#include "kavo/interface/DebugSceneButton.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kavo/interface/DebugBuildGameEndState.h"

namespace KavoUtils::Interface::DebugUtils {

void DebugSceneButton::awake() {
    if (object().childCount() > 0)
        if (auto* text = object().child(0)->getComponent<engine::Text>()) text->text = object().name();
    // The label above is optional, but without a button there is nothing to subscribe to.
    auto* button = object().getComponent<engine::Button>();
    if (!button) {
        engine::Console::warning("DebugSceneButton: " + object().name() + " has no button to listen to",
                                 &object());
        return;
    }
    subscribe(button->onClick, [this] { openScene(); });
}

void DebugSceneButton::openScene() {
    // Static state outlives the scene change, so it is reset before the load.
    DebugBuildGameEndState::lastState = -1;
    engine::SceneManager::loadScene(object().name());
}

}  // namespace KavoUtils::Interface::DebugUtils
