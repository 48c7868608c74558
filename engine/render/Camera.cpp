#include "engine/render/Camera.h"

#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Display.h"

namespace engine {

namespace {
int g_width = 1280, g_height = 720;
}

int Display::width() { return g_width; }
int Display::height() { return g_height; }
void Display::setSize(int w, int h) {
    g_width = w > 0 ? w : 1;
    g_height = h > 0 ? h : 1;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Scene* scene : {&SceneManager::activeScene(), &SceneManager::persistentScene()})
        for (Camera* c : scene->findComponents<Camera>())
            if (c->enabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

Rect Camera::viewportPixels() const {
    const float w = static_cast<float>(Display::width()), h = static_cast<float>(Display::height());
    const float a = aspect > 0 ? aspect : w / h;
    if (w / h > a) {
        const float vw = h * a;
        return {(w - vw) / 2, 0, vw, h};
    }
    const float vh = w / a;
    return {0, (h - vh) / 2, w, vh};
}

float Camera::pixelsPerUnit() const { return viewportPixels().h / (2 * orthographicSize); }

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
    const float hh = orthographicSize, hw = orthographicSize * aspect;
    return {cam.x - hw, cam.y - hh, 2 * hw, 2 * hh};
}

}  // namespace engine
