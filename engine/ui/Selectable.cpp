/*
 * Tints the target graphic by state each frame: disabled wins over pressed, and pressed over
 * highlighted.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Selectable::target() const {
    // An assigned graphic comes before the one on this object.
    if (Graphic* g = targetGraphic.get()) return g;
    return object().getComponent<Graphic>();
}

void Selectable::lateUpdate() {
    Graphic* g = target();
    if (!g) return;
    if (!interactable)
        g->stateTint = disabledColor;
    else if (pressed_)
        g->stateTint = pressedColor;
    else if (highlighted_)
        g->stateTint = highlightedColor;
    else
        g->stateTint = normalColor;
}

void Selectable::onDisable() {
    // Cleared so that enabling it again does not bring back an old pressed or highlighted tint.
    pressed_ = false;
    highlighted_ = false;
    if (Graphic* g = target()) g->stateTint = normalColor;
}

}  // namespace engine
