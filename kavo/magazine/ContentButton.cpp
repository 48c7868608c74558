/*
 * Looks up the entry's UI button afresh on each call, falling back to the object's own component;
 * SetInteractive does nothing when neither exists.
 */
#include "kavo/magazine/ContentButton.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace KavoUtils::Interface::VirtualRevista {

engine::Button* ContentButton::Button() const {
    if (engine::Button* b = button.get()) return b;
    return object().getComponent<engine::Button>();
}

void ContentButton::SetInteractive(bool interactive) {
    if (engine::Button* b = Button()) b->interactable = interactive;
}

}  // namespace KavoUtils::Interface::VirtualRevista
