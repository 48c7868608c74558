#pragma once
// A screen-space canvas: the root of UI elements, laid out in reference pixels (1920 x 1080 by
// default, origin at the bottom left) and scaled to the view it is drawn in.

#include "engine/core/Handle.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class Camera;
class Graphic;

class Canvas : public RenderComponent {
public:
    enum class RenderMode {
        /// Drawn over every camera's picture, in `sortingOrder`, inside the main camera's view.
        ScreenSpaceOverlay,
        /// Drawn by `worldCamera` (the main camera when unset), sorted with the world by its
        /// sorting layer and order.
        ScreenSpaceCamera
    };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;
    /// The height in canvas units the view's height maps to; the width follows the view's aspect.
    Vec2 referenceResolution{1920, 1080};

    /// The camera whose view the canvas fills (null for an overlay without any camera).
    Camera* viewCamera() const;
    /// The view rectangle in window pixels (top-left origin).
    Rect viewPixels() const;
    /// Canvas size in canvas units.
    Vec2 canvasSize() const;
    /// Window pixels per canvas unit.
    float scaleFactor() const;
    /// Window pixel (bottom-left origin, as Input::mousePosition) -> canvas units, and back.
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvasPoint) const;

    /// The graphics this canvas draws, in draw order (nested canvases draw their own).
    std::vector<Graphic*> graphics() const;

    void draw(DrawContext& context) override;
    Rect bounds() const override;
    bool drawnBy(const Camera& camera) const override;
    void addPictureState(PictureHash& hash) const override;

    /// Engine only: draws the canvas's graphics into a view of `viewPixels`.
    void drawInto(DrawContext& context, Rect viewPixels);
    /// Adds the picture of every element this canvas draws (see RenderComponent::addPictureState).
    void addGraphicsState(PictureHash& hash) const;

protected:
    void awake() override;
};

}  // namespace engine
