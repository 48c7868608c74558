/*
 * Finds an element's rectangle by recursion: placement() asks the nearest ancestor that lays out
 * for its own placement, then applies this element's anchors, pivot, offsets and scale. Nothing is
 * cached, so each call climbs the hierarchy again and sees the current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::set(Vec2 aMin, Vec2 aMax, Vec2 p, Vec2 position, Vec2 size) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = p;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch() {
    set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Canvas* RectTransform::canvas() const {
    return object().getComponentInParent<Canvas>();
}

RectTransform::Placement RectTransform::placement() const {
    const Object& self = object();
    // On the canvas's own object the anchors, pivot and scale are ignored: it fills the canvas.
    if (const Canvas* c = self.getComponent<Canvas>()) {
        const Vec2 size = c->canvasSize();
        return {{0, 0}, {1, 1}, {0, 0, size.x, size.y}};
    }
    // The nearest ancestor that lays out: a RectTransform or the canvas.
    Placement parent{{0, 0}, {1, 1}, {0, 0, 1920, 1080}};
    // Ancestors with neither component are passed over, and their position and scale do not count.
    // If none lays out, the 1920 x 1080 area stands.
    for (Object* p = self.parent(); p; p = p->parent()) {
        if (auto* rt = p->getComponent<RectTransform>()) {
            parent = rt->placement();
            break;
        }
        if (auto* c = p->getComponent<Canvas>()) {
            const Vec2 size = c->canvasSize();
            parent = {{0, 0}, {1, 1}, {0, 0, size.x, size.y}};
            break;
        }
    }
    const Rect& R = parent.local;
    // The parent's rectangle is relative to its pivot. For a parent 400 wide with a centred pivot,
    // R.x is -200, so anchors 0.25 and 0.75 land at -100 and 100, and a size delta of 20 makes the
    // width 220.
    const Vec2 aMin{R.x + anchorMin.x * R.w, R.y + anchorMin.y * R.h};
    const Vec2 aMax{R.x + anchorMax.x * R.w, R.y + anchorMax.y * R.h};
    const Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    const Vec3 lp = transform().localPosition();
    const Vec2 pivotLocal{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x + lp.x,
                          aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y + lp.y};
    const Vec3 s = transform().localScale();
    Placement out;
    // Only the parent's scale moves the pivot; the element's own scale acts about the pivot, in
    // rect() and on its children.
    out.pivotPosition = {parent.pivotPosition.x + pivotLocal.x * parent.scale.x,
                         parent.pivotPosition.y + pivotLocal.y * parent.scale.y};
    out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    out.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return out;
}

Rect RectTransform::rectInCanvas() const {
    return placement().rect();
}

}  // namespace engine
