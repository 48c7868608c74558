/*
 * Maps between world units, window pixels and each camera's letterboxed viewport, and holds the
 * frame size those mappings read. The scale, the point conversions, the visible world rectangle
 * and the hit test start from viewportPixels. That rectangle has a top-left origin while screen
 * points count from the bottom left, so the point methods first turn its y into a bottom edge.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Display.h"

namespace engine {

namespace {
int g_width = 1280, g_height = 720;
}

int Display::width() {
    return g_width;
}
int Display::height() {
    return g_height;
}
void Display::setSize(int w, int h) {
    // Sizes below 1 become 1, so the frame keeps at least one pixel each way.
    g_width = w > 0 ? w : 1;
    g_height = h > 0 ? h : 1;
}

std::vector<Camera*> Camera::all() {
    std::vector<Camera*> out;
    for (Scene* scene : {&SceneManager::activeScene(), &SceneManager::persistentScene()})
        for (Camera* c : scene->findComponents<Camera>())
            if (c->enabled()) out.push_back(c);
    // Cameras of equal depth keep the order they were gathered in, active scene first, which also
    // settles which one main() returns.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    const auto cams = all();
    return cams.empty() ? nullptr : cams.front();
}

Rect Camera::viewportPixels() const {
    const float W = static_cast<float>(Display::width()), H = static_cast<float>(Display::height());
    const float rx = std::clamp(rect.x, 0.f, 1.f), ry = std::clamp(rect.y, 0.f, 1.f);
    // The size is cut to what the origin leaves: x 0.75 with w 0.5 gives w 0.25.
    const float rw = std::clamp(rect.w, 0.f, 1.f - rx), rh = std::clamp(rect.h, 0.f, 1.f - ry);
    // The region from the normalised rect, top-left origin.
    const Rect region{rx * W, H - (ry + rh) * H, rw * W, rh * H};
    if (region.w <= 0 || region.h <= 0) return {region.x, region.y, 0, 0};
    const float a = aspect > 0 ? aspect : region.w / region.h;
    // A region wider than the aspect gets bars at its sides, otherwise above and below. At 16:9 a
    // 1280 x 1024 window has ratio 1.25, so the view is 1280 x 720 at y 152.
    if (region.w / region.h > a) {
        const float vw = region.h * a;
        return {region.x + (region.w - vw) / 2, region.y, vw, region.h};
    }
    const float vh = region.w / a;
    return {region.x, region.y + (region.h - vh) / 2, region.w, vh};
}

float Camera::pixelsPerUnit() const {
    // A 720 px high viewport at size 5.4 gives 720 / 10.8, about 66.7.
    return orthographicSize > 0 ? viewportPixels().h / (2 * orthographicSize) : 1.f;
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    const Rect vp = viewportPixels();
    const Vec2 cam = object().transform().position().xy();
    const float ppu = pixelsPerUnit();
    const float bottom = static_cast<float>(Display::height()) - vp.y - vp.h;
    return {vp.x + vp.w / 2 + (world.x - cam.x) * ppu, bottom + vp.h / 2 + (world.y - cam.y) * ppu};
}

Vec2 Camera::screenToWorld(Vec2 pixels) const {
    const Rect vp = viewportPixels();
    const Vec2 cam = object().transform().position().xy();
    const float ppu = pixelsPerUnit();
    const float bottom = static_cast<float>(Display::height()) - vp.y - vp.h;
    return {cam.x + (pixels.x - vp.x - vp.w / 2) / ppu, cam.y + (pixels.y - bottom - vp.h / 2) / ppu};
}

Rect Camera::worldView() const {
    const Vec2 cam = object().transform().position().xy();
    const Rect vp = viewportPixels();
    const float hh = orthographicSize,
                hw = vp.h > 0 ? orthographicSize * vp.w / vp.h : orthographicSize * aspect;
    return {cam.x - hw, cam.y - hh, 2 * hw, 2 * hh};
}

bool Camera::screenPointInView(Vec2 pixels) const {
    const Rect vp = viewportPixels();
    const float bottom = static_cast<float>(Display::height()) - vp.y - vp.h;
    return pixels.x >= vp.x && pixels.x <= vp.x + vp.w && pixels.y >= bottom && pixels.y <= bottom + vp.h;
}

}  // namespace engine
