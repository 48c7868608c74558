/*
 * Draws the world's renderers and the overlays through SDL, either as a whole frame or only where
 * the picture changed. Both ways gather the enabled cameras and renderers in draw order and end in
 * drawArea, which clears, draws each camera's view and then the overlays inside a clip rectangle.
 * drawChanges hashes each renderer's state and compares it with the frame kept in g_kept to find
 * the rectangles to redraw. drawFrame and redrawAll invalidate that kept frame, so the next
 * drawChanges covers the whole window. attach must supply a renderer before anything is drawn.
 */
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
// Ordered by id, so overlays are drawn in the order they were added.
std::map<int, RenderSystem::Overlay> g_overlays;
// Holds only the overlays that can describe their picture; one with no entry here makes every
// frame count as changing.
std::map<int, RenderSystem::OverlayState> g_overlayStates;
int g_lastOverlay = 0;

class SdlDrawContext final : public DrawContext {
public:
    // `cam` is what camera() reports and `mapping` is what places world points. The overlay pass
    // gives a null `cam` but still maps through the main camera.
    SdlDrawContext(SDL_Renderer* r, const Camera* cam, const Camera* mapping) : r_(r), cam_(cam) {
        if (mapping) {
            vp_ = mapping->viewportPixels();
            ppu_ = mapping->pixelsPerUnit();
            camPos_ = mapping->object().transform().position().xy();
        } else {
            vp_ = {0, 0, static_cast<float>(Display::width()), static_cast<float>(Display::height())};
            // Without a camera the whole window shows 10.8 units of height around the world
            // origin: 720 px gives about 66.7 px per unit.
            ppu_ = vp_.h / 10.8f;
        }
    }
    Vec2 toPixels(Vec2 w) const override {
        return {vp_.x + vp_.w / 2 + (w.x - camPos_.x) * ppu_, vp_.y + vp_.h / 2 - (w.y - camPos_.y) * ppu_};
    }
    float pixelsPerUnit() const override { return ppu_; }
    void fillRectPixels(Rect px, Color color) override {
        const SDL_Color c = sdl::toSdl(color);
        // Blend mode is state of the shared renderer, and clearing a view leaves it at NONE, so it
        // is set again before each fill.
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        const SDL_FRect rect{px.x, px.y, px.w, px.h};
        SDL_RenderFillRectF(r_, &rect);
    }
    void fillEllipsePixels(Rect px, Color color) override {
        const float cx = px.x + px.w / 2, cy = px.y + px.h / 2, rx = px.w / 2, ry = px.h / 2;
        if (ry <= 0 || rx <= 0) return;
        // The side count follows the larger radius in pixels: 40 px gives 40 sides, 5 px gives the
        // minimum of 12.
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
    // Stable, so renderers equal in layer, order and z keep the order in which the scenes returned
    // them, those of the active scene first.
    std::stable_sort(drawn.begin(), drawn.end(), [](RenderComponent* a, RenderComponent* b) {
        const int la = a->sortingLayerIndex(), lb = b->sortingLayerIndex();
        if (la != lb) return la < lb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->transform().position().z > b->transform().position().z;
    });
    return drawn;
}

void drawGuarded(RenderComponent* rc, DrawContext& ctx) {
    // A renderer that throws is reported against its object, and the rest of the frame is still
    // drawn.
    try {
        rc->draw(ctx);
    } catch (...) {
        Console::exception(std::current_exception(), &rc->object());
    }
}

// What the whole frame depends on beyond its renderers: the window, the cameras, the sorting
// layers and the overlays.
void addFrameState(PictureHash& hash, const std::vector<Camera*>& cameras) {
    hash.add(Display::width()).add(Display::height()).add(sdl::rendererGeneration());
    for (const Camera* cam : cameras) {
        // The camera's address goes in along with its values, and cameras are added in draw order,
        // so swapping two of them changes the hash too.
        hash.add(cam)
            .add(cam->viewportPixels())
            .add(cam->worldView())
            .add(cam->clearBackground)
            .add(cam->background);
    }
    for (const std::string& layer : SortingLayers::names()) hash.add(layer);
    for (const auto& [id, overlay] : g_overlays) {
        hash.add(id);
        auto state = g_overlayStates.find(id);
        // With no description of its picture, an overlay might differ each time, so the frame
        // cannot be skipped.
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
}

// What one renderer's picture depends on.
void addRendererState(PictureHash& hash, const RenderComponent* rc, const std::vector<Camera*>& cameras) {
    const Transform& t = rc->transform();
    hash.add(rc).add(rc->sortingLayerIndex()).add(rc->sortingOrder).add(rc->color);
    hash.add(t.position()).add(t.rotation()).add(t.lossyScale());
    // One flag per camera, so a renderer that becomes hidden from or visible to a camera counts as
    // changed.
    for (const Camera* cam : cameras) hash.add(rc->drawnBy(*cam));
    try {
        rc->addPictureState(hash);
    } catch (...) {
        Console::exception(std::current_exception(), &rc->object());
        // A description that broke off halfway cannot be compared, so the renderer is treated as
        // changing.
        hash.changing();
    }
}

SDL_Rect toSdlRect(const Rect& px) {
    return {static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)),
            static_cast<int>(std::lround(px.w)), static_cast<int>(std::lround(px.h))};
}

bool isEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    // An empty rectangle adds nothing. Callers start from {0, 0, 0, 0}, and this keeps that origin
    // from being drawn into the result.
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

// The pixels a renderer may touch in the frame, over every camera drawing it: its painted bounds
// mapped through each view, grown by a pixel or two for smoothing and rounding, cut to the view.
SDL_Rect paintedPixels(const RenderComponent* rc, const std::vector<Camera*>& cameras) {
    constexpr float kMargin = 2;
    SDL_Rect out{0, 0, 0, 0};
    for (const Camera* cam : cameras) {
        if (!rc->drawnBy(*cam)) continue;
        const Rect vp = cam->viewportPixels();
        if (vp.w <= 0 || vp.h <= 0) continue;
        const float ppu = cam->pixelsPerUnit();
        const Vec2 at = cam->object().transform().position().xy();
        const Rect b = rc->paintedBounds(ppu);
        // Infinite or NaN bounds cannot be turned into pixels, so the renderer is taken to paint
        // the whole view.
        if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.w) || !std::isfinite(b.h)) {
            out = unite(out, toSdlRect(vp));
            continue;
        }
        const float left = vp.x + vp.w / 2 + (b.x - at.x) * ppu - kMargin;
        const float top = vp.y + vp.h / 2 - (b.y + b.h - at.y) * ppu - kMargin;
        const float right = vp.x + vp.w / 2 + (b.x + b.w - at.x) * ppu + kMargin;
        const float bottom = vp.y + vp.h / 2 - (b.y - at.y) * ppu + kMargin;
        const SDL_Rect view = toSdlRect(vp);
        // Clamped before the conversion, so a renderer far away cannot overflow an int.
        auto clampX = [&](float v) { return std::clamp(v, float(view.x), float(view.x + view.w)); };
        auto clampY = [&](float v) { return std::clamp(v, float(view.y), float(view.y + view.h)); };
        // Rounded outwards so partly covered pixels count. In a 1280 x 720 view centred on a unit
        // square at 66.7 px per unit, left is 604.7 and right 675.3, giving 604 to 676. A renderer
        // out of sight has both edges clamped to the same side, which leaves an empty rectangle.
        const int x0 = static_cast<int>(std::floor(clampX(left))),
                  x1 = static_cast<int>(std::ceil(clampX(right)));
        const int y0 = static_cast<int>(std::floor(clampY(top))),
                  y1 = static_cast<int>(std::ceil(clampY(bottom)));
        out = unite(out, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
    return out;
}

// What drawChanges kept of the frame it drew last.
struct Kept {
    // In the kept frame this serves only as a key to compare: the renderer may be gone by the next
    // frame, so it must not be followed there.
    const RenderComponent* renderer;
    std::uint64_t state;
    SDL_Rect pixels;
    bool changing;
    // Position in the draw order, needed because the list itself is sorted by address.
    int order;
};
struct KeptFrame {
    // False until drawChanges has kept a frame, and again after drawFrame or redrawAll; while
    // false, the next drawChanges redraws everything.
    bool valid = false;
    std::uint64_t state = 0;
    std::vector<Kept> renderers;  // by renderer address
};
KeptFrame g_kept;

// Joins rectangles that overlap or nearly touch, so no pixel is drawn twice and few passes remain.
void mergeRects(std::vector<SDL_Rect>& rects) {
    constexpr int kNear = 8;
    // Starts over after each merge, since the grown rectangle may now reach one that was already
    // passed over. Spans 0 to 10 and 15 to 25 are 5 px apart, within kNear, and become 0 to 25.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const SDL_Rect grown{rects[i].x - kNear, rects[i].y - kNear, rects[i].w + 2 * kNear,
                                     rects[i].h + 2 * kNear};
                if (SDL_HasIntersection(&grown, &rects[j])) {
                    rects[i] = unite(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}

// Draws the frame inside `area` only (the whole frame for the full window).
void drawArea(SDL_Renderer* r, const SDL_Rect& area, const std::vector<RenderComponent*>& drawn,
              const std::vector<SDL_Rect>* painted, const std::vector<Camera*>& cameras) {
    const bool whole =
        area.x <= 0 && area.y <= 0 && area.w >= Display::width() && area.h >= Display::height();
    SDL_RenderSetClipRect(r, whole ? nullptr : &area);
    // The bars (and a window without cameras) are black; skipped when the first view fills it.
    const Rect first = cameras.empty() ? Rect{} : cameras.front()->viewportPixels();
    // The half pixel of tolerance keeps rounding in the viewport from causing a needless black
    // fill.
    if (cameras.empty() || !cameras.front()->clearBackground || first.x > 0.5f || first.y > 0.5f ||
        first.w < Display::width() - 0.5f || first.h < Display::height() - 0.5f) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        if (whole) {
            // SDL_RenderClear ignores the clip rectangle, so it serves only for the whole frame; a
            // part is filled as a rectangle instead.
            SDL_RenderClear(r);
        } else {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(r, &area);
        }
    }
    for (Camera* cam : cameras) {
        const Rect vp = cam->viewportPixels();
        if (vp.w <= 0 || vp.h <= 0) continue;
        const SDL_Rect clip = whole ? toSdlRect(vp) : intersect(toSdlRect(vp), area);
        if (isEmpty(clip)) continue;
        SDL_RenderSetClipRect(r, &clip);
        // The first renderer this view draws may cover it whole (a movie): clearing it first
        // would fill every pixel once more for nothing.
        RenderComponent* firstDrawn = nullptr;
        for (std::size_t i = 0; i < drawn.size() && !firstDrawn; ++i)
            if (drawn[i]->drawnBy(*cam)) firstDrawn = drawn[i];
        // Tested against the clip and not the whole view, so in a partial redraw it is enough to
        // cover the part being drawn.
        const auto covers = [&clip](const Rect& c) {
            return c.x <= clip.x && c.y <= clip.y && c.x + c.w >= clip.x + clip.w &&
                   c.y + c.h >= clip.y + clip.h;
        };
        if (cam->clearBackground && !(firstDrawn && covers(firstDrawn->opaqueCover(*cam)))) {
            const SDL_Color bg = sdl::toSdl(cam->background);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            // The background goes down opaque, whatever its alpha, and without blending, so
            // nothing of the last frame shows through.
            SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(r, &clip);
        }
        SdlDrawContext ctx(r, cam, cam);
        // `painted` runs parallel to `drawn`, so both must keep the same order. It is null for
        // drawFrame, which then draws every renderer the camera accepts.
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            RenderComponent* rc = drawn[i];
            // Only what reaches the area is drawn into it: a turned or scaled sprite out of sight
            // costs nothing.
            if (painted && !SDL_HasIntersection(&(*painted)[i], &clip)) continue;
            if (rc->drawnBy(*cam)) drawGuarded(rc, ctx);
        }
    }
    SDL_RenderSetClipRect(r, nullptr);

    Camera* main = cameras.empty() ? nullptr : cameras.front();
    if (!g_overlays.empty()) {
        // Overlays stay inside the main view, so the letterbox bars (cleared black) stay bare.
        SDL_Rect clip = area;
        if (main) clip = intersect(toSdlRect(main->viewportPixels()), area);
        if (!isEmpty(clip)) {
            SDL_RenderSetClipRect(r, &clip);
            SdlDrawContext ctx(r, nullptr, main);
            const auto overlays = g_overlays;  // an overlay may remove itself
            // Runs over the copy, so an overlay removed by an earlier one in this pass is still
            // called this once.
            for (const auto& [id, overlay] : overlays) {
                try {
                    overlay(ctx);
                } catch (...) {
                    Console::exception(std::current_exception());
                }
            }
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace

void RenderSystem::attach(void* renderer) {
    g_renderer = static_cast<SDL_Renderer*>(renderer);
    // Overlays belong to the renderer they were added under and must be added again after
    // attaching. The id counter runs on, so an old id cannot remove a new overlay.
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
    // An empty state function is not stored, which leaves the overlay the same as one added
    // without it.
    if (state) g_overlayStates.emplace(id, std::move(state));
    return id;
}

void RenderSystem::removeOverlay(int id) {
    g_overlays.erase(id);
    g_overlayStates.erase(id);
}

std::uint64_t RenderSystem::pictureHash(bool& changing) {
    PictureHash hash;
    const std::vector<Camera*> cameras = Camera::all();
    addFrameState(hash, cameras);
    // Added in draw order, so two renderers trading places change the hash even if nothing else
    // does. Nothing is drawn and the kept frame is left alone.
    for (RenderComponent* rc : gatherDrawn()) addRendererState(hash, rc, cameras);
    changing = hash.isChanging();
    return hash.value();
}

void RenderSystem::drawFrame() {
    SDL_Renderer* r = g_renderer;
    if (!r) return;
    g_kept.valid = false;  // what drawChanges kept no longer describes the picture
    drawArea(r, SDL_Rect{0, 0, Display::width(), Display::height()}, gatherDrawn(), nullptr, Camera::all());
}

void RenderSystem::redrawAll() {
    g_kept.valid = false;
}

// Returns whether anything was drawn, with the redrawn rectangles in `changed`. Only those are
// painted, so the render target must still hold the previous frame's pixels, or redrawAll must be
// called first.
bool RenderSystem::drawChanges(std::vector<PixelRect>& changed) {
    changed.clear();
    SDL_Renderer* r = g_renderer;
    if (!r) return false;
    const std::vector<Camera*> cameras = Camera::all();
    const std::vector<RenderComponent*> drawn = gatherDrawn();
    const SDL_Rect screen{0, 0, Display::width(), Display::height()};

    PictureHash frame;
    addFrameState(frame, cameras);
    KeptFrame now;
    // A changing frame is drawn whole and kept as invalid, so the one after it is drawn whole as
    // well.
    now.valid = !frame.isChanging();
    now.state = frame.value();
    now.renderers.reserve(drawn.size());
    std::vector<SDL_Rect> painted(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        PictureHash hash;
        addRendererState(hash, drawn[i], cameras);
        painted[i] = paintedPixels(drawn[i], cameras);
        now.renderers.push_back({drawn[i], hash.value(), painted[i], hash.isChanging(), static_cast<int>(i)});
    }
    // Both frames' lists are sorted by address, which lets the comparison below walk them side by
    // side in one pass.
    std::sort(now.renderers.begin(), now.renderers.end(),
              [](const Kept& a, const Kept& b) { return a.renderer < b.renderer; });

    // What differs from the frame drawn last: a renderer's old and new pixels when its picture
    // changed, came or went. Anything without bounds (a camera, an overlay, the window, renderers
    // changing places in the draw order) redraws the whole frame.
    bool whole = !g_kept.valid || !now.valid || g_kept.state != now.state;
    std::vector<SDL_Rect> rects;
    if (!whole) {
        // (new order, old order) of unchanged renderers in both frames: a changed one is redrawn
        // in its new place anyway.
        std::vector<std::pair<int, int>> kept;
        // An old entry with a smaller address than the current one has no partner in the new
        // frame: that renderer went away, and its old pixels need redrawing.
        auto old = g_kept.renderers.begin();
        const auto oldEnd = g_kept.renderers.end();
        for (const Kept& k : now.renderers) {
            while (old != oldEnd && old->renderer < k.renderer) rects.push_back((old++)->pixels);
            if (old != oldEnd && old->renderer == k.renderer) {
                Rect part;
                if (k.changing || old->changing || k.state != old->state) {
                    // The renderer is asked for a smaller part only if it stayed in the same
                    // pixels and both states can be compared. Otherwise both its old place, to
                    // uncover what lies behind, and its new one are redrawn.
                    if (!k.changing && !old->changing && SDL_RectEquals(&k.pixels, &old->pixels) &&
                        k.renderer->changedPixels(part)) {
                        rects.push_back(intersect(toSdlRect(part), k.pixels));
                    } else {
                        rects.push_back(old->pixels);
                        rects.push_back(k.pixels);
                    }
                } else {
                    kept.emplace_back(k.order, old->order);
                }
                ++old;
            } else {
                rects.push_back(k.pixels);
            }
        }
        while (old != oldEnd) rects.push_back((old++)->pixels);
        // Sorted by new order, the old orders must rise too. Pairs (0, 1) and (1, 0) mean two
        // renderers swapped, so the whole frame is redrawn; (1, 0) and (2, 1) only moved up behind
        // a newcomer.
        std::sort(kept.begin(), kept.end());
        for (std::size_t i = 1; i < kept.size() && !whole; ++i)
            if (kept[i].second < kept[i - 1].second) whole = true;
    }
    if (!whole) {
        std::erase_if(rects, [&](SDL_Rect& rect) {
            rect = intersect(rect, screen);
            return isEmpty(rect);
        });
        mergeRects(rects);
        // Past a point, one pass over the whole frame is cheaper than many small ones.
        long long area = 0;
        for (const SDL_Rect& rect : rects) area += static_cast<long long>(rect.w) * rect.h;
        // More than 24 rectangles, or over three fifths of the window, counts as too many: at 1280
        // x 720 that is 552,960 of 921,600 pixels. The areas are summed in 64 bits.
        if (rects.size() > 24 || area * 5 > static_cast<long long>(screen.w) * screen.h * 3) whole = true;
        // A renderer that cannot be drawn in parts, where a part is drawn: the whole frame.
        for (std::size_t i = 0; i < drawn.size() && !whole; ++i)
            if (!drawn[i]->drawnInParts())
                for (const SDL_Rect& rect : rects)
                    if (SDL_HasIntersection(&rect, &painted[i])) whole = true;
    }
    // Kept even when nothing needs drawing, so the next call compares with the latest state.
    g_kept = std::move(now);
    if (whole) rects.assign(1, screen);
    for (const SDL_Rect& rect : rects) {
        drawArea(r, rect, drawn, &painted, cameras);
        changed.push_back({rect.x, rect.y, rect.w, rect.h});
    }
    return !rects.empty();
}

Bitmap RenderSystem::capture() {
    if (!g_renderer) {
        Console::error("RenderSystem: cannot capture a frame: no renderer");
        return {};
    }
    // Draws a full frame first, which also makes the next drawChanges start over; readFrame alone
    // takes the pixels as they are.
    drawFrame();
    return readFrame();
}

Bitmap RenderSystem::readFrame() {
    if (!g_renderer) {
        Console::error("RenderSystem: cannot read a frame: no renderer");
        return {};
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_renderer, &w, &h);
    Bitmap img(w, h);
    // Rows are packed at 4 bytes per pixel, so the pitch is w * 4. SDL returns 0 on success; on
    // failure the caller gets an empty Bitmap and the error is logged.
    if (SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        Console::error(std::string("RenderSystem: cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return img;
}

}  // namespace engine
