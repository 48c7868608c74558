#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SdlDraw.h"

namespace engine {

namespace {

SDL_Renderer* g_renderer = nullptr;
std::map<int, RenderSystem::Overlay> g_overlays;
std::map<int, RenderSystem::OverlayState> g_overlayStates;
int g_lastOverlay = 0;

class SdlDrawContext final : public DrawContext {
public:
    SdlDrawContext(SDL_Renderer* r, const Camera* cam, const Camera* mapping) : r_(r), cam_(cam) {
        if (mapping) {
            vp_ = mapping->viewportPixels();
            ppu_ = mapping->pixelsPerUnit();
            camPos_ = mapping->object().transform().position().xy();
        } else {
            vp_ = {0, 0, static_cast<float>(Display::width()), static_cast<float>(Display::height())};
            ppu_ = vp_.h / 10.8f;
        }
    }
    Vec2 toPixels(Vec2 w) const override {
        return {vp_.x + vp_.w / 2 + (w.x - camPos_.x) * ppu_, vp_.y + vp_.h / 2 - (w.y - camPos_.y) * ppu_};
    }
    float pixelsPerUnit() const override { return ppu_; }
    void fillRectPixels(Rect px, Color color) override {
        const SDL_Color c = sdl::toSdl(color);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        const SDL_FRect rect{px.x, px.y, px.w, px.h};
        SDL_RenderFillRectF(r_, &rect);
    }
    void fillEllipsePixels(Rect px, Color color) override {
        const float cx = px.x + px.w / 2, cy = px.y + px.h / 2, rx = px.w / 2, ry = px.h / 2;
        if (ry <= 0 || rx <= 0) return;
        const int sides = std::clamp(static_cast<int>(std::max(rx, ry)), 12, 96);
        std::vector<Vec2> pts(sides);
        for (int i = 0; i < sides; ++i) {
            const float a = 2 * kPi * i / sides;
            pts[i] = {cx + std::cos(a) * rx, cy + std::sin(a) * ry};
        }
        sdl::fillConvex(r_, pts.data(), sides, color);
    }
    void* nativeRenderer() const override { return r_; }
    const Camera* camera() const override { return cam_; }
    Rect viewportPixels() const override { return vp_; }

private:
    SDL_Renderer* r_;
    const Camera* cam_;
    Rect vp_{};
    float ppu_ = 100;
    Vec2 camPos_{};
};

std::vector<RenderComponent*> gatherDrawn() {
    std::vector<RenderComponent*> drawn;
    for (Scene* scene : {&SceneManager::activeScene(), &SceneManager::persistentScene()})
        for (RenderComponent* rc : scene->findComponents<RenderComponent>())
            if (rc->enabled()) drawn.push_back(rc);
    std::stable_sort(drawn.begin(), drawn.end(), [](RenderComponent* a, RenderComponent* b) {
        const int la = a->sortingLayerIndex(), lb = b->sortingLayerIndex();
        if (la != lb) return la < lb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->transform().position().z > b->transform().position().z;
    });
    return drawn;
}

void drawGuarded(RenderComponent* rc, DrawContext& ctx) {
    try {
        rc->draw(ctx);
    } catch (...) {
        Console::exception(std::current_exception(), &rc->object());
    }
}

}  // namespace

void RenderSystem::attach(void* renderer) {
    g_renderer = static_cast<SDL_Renderer*>(renderer);
    g_overlays.clear();
    g_overlayStates.clear();
    sdl::rendererChanged();
}

void* RenderSystem::renderer() {
    return g_renderer;
}
std::uint64_t RenderSystem::generation() {
    return sdl::rendererGeneration();
}

int RenderSystem::addOverlay(Overlay overlay) {
    g_overlays.emplace(++g_lastOverlay, std::move(overlay));
    return g_lastOverlay;
}

int RenderSystem::addOverlay(Overlay overlay, OverlayState state) {
    const int id = addOverlay(std::move(overlay));
    if (state) g_overlayStates.emplace(id, std::move(state));
    return id;
}

void RenderSystem::removeOverlay(int id) {
    g_overlays.erase(id);
    g_overlayStates.erase(id);
}

std::uint64_t RenderSystem::pictureHash(bool& changing) {
    PictureHash hash;
    hash.add(Display::width()).add(Display::height()).add(sdl::rendererGeneration());
    const std::vector<Camera*> cameras = Camera::all();
    for (const Camera* cam : cameras) {
        hash.add(cam)
            .add(cam->viewportPixels())
            .add(cam->worldView())
            .add(cam->clearBackground)
            .add(cam->background);
    }
    for (const std::string& layer : SortingLayers::names()) hash.add(layer);
    for (RenderComponent* rc : gatherDrawn()) {
        const Transform& t = rc->transform();
        hash.add(rc).add(rc->sortingLayerIndex()).add(rc->sortingOrder).add(rc->color);
        hash.add(t.position()).add(t.rotation()).add(t.lossyScale());
        for (const Camera* cam : cameras) hash.add(rc->drawnBy(*cam));
        try {
            rc->addPictureState(hash);
        } catch (...) {
            Console::exception(std::current_exception(), &rc->object());
            hash.changing();
        }
    }
    for (const auto& [id, overlay] : g_overlays) {
        hash.add(id);
        auto state = g_overlayStates.find(id);
        if (state == g_overlayStates.end()) {
            hash.changing();
            continue;
        }
        try {
            state->second(hash);
        } catch (...) {
            Console::exception(std::current_exception());
            hash.changing();
        }
    }
    changing = hash.isChanging();
    return hash.value();
}

void RenderSystem::drawFrame() {
    SDL_Renderer* r = g_renderer;
    if (!r) return;
    SDL_RenderSetClipRect(r, nullptr);
    const std::vector<RenderComponent*> drawn = gatherDrawn();
    const std::vector<Camera*> cameras = Camera::all();
    // The bars (and a window without cameras) are black; skipped when the first view fills it.
    const Rect first = cameras.empty() ? Rect{} : cameras.front()->viewportPixels();
    if (cameras.empty() || !cameras.front()->clearBackground || first.x > 0.5f || first.y > 0.5f ||
        first.w < Display::width() - 0.5f || first.h < Display::height() - 0.5f) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    for (Camera* cam : cameras) {
        const Rect vp = cam->viewportPixels();
        if (vp.w <= 0 || vp.h <= 0) continue;
        const SDL_Rect clip{static_cast<int>(std::lround(vp.x)), static_cast<int>(std::lround(vp.y)),
                            static_cast<int>(std::lround(vp.w)), static_cast<int>(std::lround(vp.h))};
        SDL_RenderSetClipRect(r, &clip);
        if (cam->clearBackground) {
            const SDL_Color bg = sdl::toSdl(cam->background);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(r, &clip);
        }
        SdlDrawContext ctx(r, cam, cam);
        for (RenderComponent* rc : drawn)
            if (rc->drawnBy(*cam)) drawGuarded(rc, ctx);
    }
    SDL_RenderSetClipRect(r, nullptr);

    Camera* main = cameras.empty() ? nullptr : cameras.front();
    if (!g_overlays.empty()) {
        // Overlays stay inside the main view, so the letterbox bars (cleared black) stay bare.
        if (main) {
            const Rect vp = main->viewportPixels();
            const SDL_Rect clip{static_cast<int>(std::lround(vp.x)), static_cast<int>(std::lround(vp.y)),
                                static_cast<int>(std::lround(vp.w)), static_cast<int>(std::lround(vp.h))};
            SDL_RenderSetClipRect(r, &clip);
        }
        SdlDrawContext ctx(r, nullptr, main);
        const auto overlays = g_overlays;  // an overlay may remove itself
        for (const auto& [id, overlay] : overlays) {
            try {
                overlay(ctx);
            } catch (...) {
                Console::exception(std::current_exception());
            }
        }
    }

    SDL_RenderSetClipRect(r, nullptr);
}

Bitmap RenderSystem::capture() {
    if (!g_renderer) {
        Console::error("RenderSystem: cannot capture a frame: no renderer");
        return {};
    }
    drawFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_renderer, &w, &h);
    Bitmap img(w, h);
    if (SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        Console::error(std::string("RenderSystem: cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return img;
}

}  // namespace engine
