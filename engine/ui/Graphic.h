#pragma once
// Base of every drawn UI element: a colour, a rectangle from its RectTransform, and whether
// pointer hits stop on it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/PictureHash.h"

namespace engine {

class Canvas;
class DrawContext;
class RectTransform;

/// What a graphic draws with: the frame and the canvas-to-pixel mapping. Transient.
struct UIDrawContext {
    DrawContext& frame;
    Rect viewPixels;  // top-left origin
    float scale;      // pixels per canvas unit
    Vec2 toPixels(Vec2 canvasPoint) const {
        return {viewPixels.x + canvasPoint.x * scale, viewPixels.y + viewPixels.h - canvasPoint.y * scale};
    }
    /// Pixel corners of a canvas rectangle: bottom-left, bottom-right, top-right, top-left.
    void corners(Rect canvasRect, Vec2 out[4]) const {
        out[0] = toPixels({canvasRect.x, canvasRect.y});
        out[1] = toPixels({canvasRect.x + canvasRect.w, canvasRect.y});
        out[2] = toPixels({canvasRect.x + canvasRect.w, canvasRect.y + canvasRect.h});
        out[3] = toPixels({canvasRect.x, canvasRect.y + canvasRect.h});
    }
};

class Graphic : public Component {
public:
    Color color = Color::white();
    /// Pointer hits stop on this element (and reach its selectable, if any).
    bool raycastTarget = true;
    /// Set by a Button, Slider or InputField for its state; multiplies `color` when drawn.
    Color stateTint = Color::white();

    Canvas* canvas() const;
    /// The RectTransform (added with the graphic when missing).
    RectTransform& rectTransform() const;
    Rect canvasRect() const;
    /// Whether the window pixel (bottom-left origin) falls on the element.
    bool containsScreenPoint(Vec2 screen) const;
    /// Whether a point in its canvas's units falls on the element.
    bool containsCanvasPoint(Vec2 canvasPoint) const;

    /// Engine only: draws when active and visible.
    void drawGraphic(UIDrawContext& context);

protected:
    void awake() override;
    /// Draws with `tinted` (color × stateTint).
    virtual void drawUI(UIDrawContext& context, Color tinted) = 0;

public:
    /// Adds what this element's picture depends on beyond its rectangle and colours (which the
    /// canvas adds). An element that does not say calls `changing()`: drawn every frame.
    virtual void addPictureState(PictureHash& hash) const { hash.changing(); }
};

}  // namespace engine
