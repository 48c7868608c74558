/*
 * Maps a camera's view, or the whole window when there is no camera, to canvas units and draws the
 * elements below the canvas. Sizes and conversions are worked out from viewPixels() on each call,
 * with nothing cached here. Both drawInto() and addGraphicsState() walk the list from graphics(),
 * so the hash covers the elements that get drawn.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"

namespace engine {

void Canvas::awake() {
    UI::ensureInstalled();
}

Camera* Canvas::viewCamera() const {
    // An overlay ignores `worldCamera` even when it is set.
    if (renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

Rect Canvas::viewPixels() const {
    if (const Camera* c = viewCamera()) return c->viewportPixels();
    return {0, 0, static_cast<float>(Display::width()), static_cast<float>(Display::height())};
}

float Canvas::scaleFactor() const {
    const Rect vp = viewPixels();
    // A view 960 x 720 with a reference height of 1080 gives 0.667, so the canvas is 1440 x 1080
    // units. The fallback of 1 keeps the divisions by the scale valid for an empty view.
    return referenceResolution.y > 0 && vp.h > 0 ? vp.h / referenceResolution.y : 1.f;
}

Vec2 Canvas::canvasSize() const {
    const Rect vp = viewPixels();
    const float s = scaleFactor();
    return {vp.w / s, vp.h / s};
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    const Rect vp = viewPixels();
    const float s = scaleFactor();
    const float H = static_cast<float>(Display::height());
    // The view counts y from the top and `screen` from the bottom: in a window 1080 high, a view
    // at y 100 and 800 high has its bottom at 180.
    const float bottom = H - vp.y - vp.h;
    return {(screen.x - vp.x) / s, (screen.y - bottom) / s};
}

Vec2 Canvas::canvasToScreen(Vec2 c) const {
    const Rect vp = viewPixels();
    const float s = scaleFactor();
    const float H = static_cast<float>(Display::height());
    return {vp.x + c.x * s, H - vp.y - vp.h + c.y * s};
}

std::vector<Graphic*> Canvas::graphics() const {
    std::vector<Graphic*> out;
    // The nearest canvas must be this one, or elements under a nested canvas would be drawn twice.
    for (Graphic* g : object().getComponentsInChildren<Graphic>())
        if (g->enabled() && g->object().getComponentInParent<Canvas>() == this) out.push_back(g);
    return out;
}

void Canvas::drawInto(DrawContext& context, Rect vp) {
    // The scale follows `vp`, while element rectangles are still laid out from canvasSize(), so
    // both should describe the same view.
    const float s = referenceResolution.y > 0 && vp.h > 0 ? vp.h / referenceResolution.y : 1.f;
    UIDrawContext ui{context, vp, s};
    for (Graphic* g : graphics()) g->drawGraphic(ui);
}

void Canvas::draw(DrawContext& context) {
    if (renderMode != RenderMode::ScreenSpaceCamera) return;
    drawInto(context, context.viewportPixels());
}

bool Canvas::drawnBy(const Camera& camera) const {
    return renderMode == RenderMode::ScreenSpaceCamera && viewCamera() == &camera;
}

Rect Canvas::bounds() const {
    if (const Camera* c = viewCamera()) return c->worldView();
    return {};
}

void Canvas::addGraphicsState(PictureHash& hash) const {
    hash.add(renderMode).add(referenceResolution).add(viewPixels());
    for (Graphic* g : graphics()) {
        hash.add(g).add(g->isActiveAndEnabled());
        // An element that will not draw adds only its pointer and flag, so its colour or rectangle
        // can change without altering the hash.
        if (!g->isActiveAndEnabled()) continue;
        hash.add(g->color).add(g->stateTint).add(g->canvasRect());
        g->addPictureState(hash);
    }
}

void Canvas::addPictureState(PictureHash& hash) const {
    addGraphicsState(hash);
}

}  // namespace engine
