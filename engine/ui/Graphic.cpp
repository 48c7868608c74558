/*
 * Supplies what UI elements share: a rectangle, hit tests and the checks before drawing. A hit
 * goes from window pixels through the canvas to canvas units, and drawGraphic() works out the tint
 * before handing over to drawUI().
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::awake() {
    object().getOrAddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return object().getComponentInParent<Canvas>();
}

RectTransform& Graphic::rectTransform() const {
    return object().getOrAddComponent<RectTransform>();
}

Rect Graphic::canvasRect() const {
    return rectTransform().rectInCanvas();
}

bool Graphic::containsScreenPoint(Vec2 screen) const {
    const Canvas* c = canvas();
    // Without a canvas there is no mapping, so nothing is hit.
    return c && containsCanvasPoint(c->screenToCanvas(screen));
}

bool Graphic::containsCanvasPoint(Vec2 p) const {
    Rect r = canvasRect();
    // Negative scales mirror the rectangle.
    if (r.w < 0) {
        // Same area, counted from its left edge: x 100, w -40 becomes x 60, w 40.
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r.contains(p);
}

void Graphic::drawGraphic(UIDrawContext& context) {
    if (!isActiveAndEnabled()) return;
    const Color tinted{color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
                       color.a * stateTint.a};
    // A fully transparent element skips drawing but can still be hit, as the hit tests ignore
    // colour.
    if (tinted.a <= 0) return;
    drawUI(context, tinted);
}

}  // namespace engine
