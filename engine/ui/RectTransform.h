#pragma once
// The rectangle of a UI element inside its parent's: anchors, pivot, anchored position and size
// delta, in canvas units (the canvas's reference pixels, origin at the bottom left).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    /// Normalised corners of the parent's rectangle the element's corners are anchored to.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// Normalised point of the element it is positioned and scaled about.
    Vec2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchors' reference point; the transform's local x and y add
    /// to it, so tweens that move the object move the element.
    Vec2 anchoredPosition{0, 0};
    /// Size beyond the anchors' span (with equal anchors: the size).
    Vec2 sizeDelta{100, 100};

    /// Anchors, pivot and position in one call; `size` becomes the size delta.
    void set(Vec2 anchorMinValue, Vec2 anchorMaxValue, Vec2 pivotValue, Vec2 position, Vec2 size);
    /// Fills the parent's rectangle.
    void stretch();

    /// The element's rectangle in canvas units, scales of the transforms applied.
    Rect rectInCanvas() const;
    /// The canvas this element belongs to (the nearest one above it), or null.
    Canvas* canvas() const;

    struct Placement {
        Vec2 pivotPosition;  // canvas units
        Vec2 scale{1, 1};    // accumulated
        Rect local;          // unscaled, relative to the pivot
        Rect rect() const {
            return {pivotPosition.x + local.x * scale.x, pivotPosition.y + local.y * scale.y,
                    local.w * scale.x, local.h * scale.y};
        }
    };
    /// Engine only: where the element sits, for layout of its children.
    Placement placement() const;
};

}  // namespace engine
