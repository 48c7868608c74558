/*
 * Raises `onClick` only while the button is interactable, active and enabled.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}

}  // namespace engine
