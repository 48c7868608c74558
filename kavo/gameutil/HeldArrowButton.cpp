/*
 * Joins two sources of holding: a flag driven by pointer events on the object, and keys polled
 * afresh on each query. start() subscribes onPointer() to those events, while update() clears the
 * flag on a button release anywhere.
 */
#include "kavo/gameutil/HeldArrowButton.h"

#include "engine/core/Object.h"
#include "kavo/events/MouseEventSystem.h"

namespace KavoUtils::GameUtil {

using engine::Input;
using Events::MouseEventType;

bool HeldArrowButton::isHeld() const {
    return pressed_ || isKeyHeld();
}

bool HeldArrowButton::isKeyHeld() const {
    for (engine::Key k : keys)
        if (Input::getKey(k)) return true;
    return false;
}

bool HeldArrowButton::keysHeld(const engine::Object* arrow, engine::Key fallback) {
    const auto* button = arrow ? arrow->getComponent<HeldArrowButton>() : nullptr;
    return button ? button->isKeyHeld() : Input::getKey(fallback);
}

void HeldArrowButton::letGoWhenReleased(bool& going, const engine::Object* arrow) {
    const auto* button = arrow ? arrow->getComponent<HeldArrowButton>() : nullptr;
    // Can only clear `going`, never set it; with a null arrow, or one lacking this component, the
    // flag stays as the game left it.
    if (going && button && !button->isPressed()) going = false;
}

void HeldArrowButton::start() {
    // The handler captures a handle, not `this`, so an event arriving after the component is gone
    // does nothing.
    auto self = handle<HeldArrowButton>();
    object().getOrAddComponent<Events::MouseEventSystem>().MouseEvent.add(
        [self](engine::Object*, MouseEventType type) {
            if (HeldArrowButton* b = self.get()) b->onPointer(type);
        });
}

void HeldArrowButton::update() {
    if (Input::getMouseButtonUp(0) || Input::getMouseButtonUp(1)) pressed_ = false;
}

void HeldArrowButton::onPointer(MouseEventType type) {
    if (type == MouseEventType::DOWN) pressed_ = true;
    if (type == MouseEventType::UP) pressed_ = false;
}

}  // namespace KavoUtils::GameUtil
