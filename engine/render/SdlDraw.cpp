#include "engine/render/SdlDraw.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

namespace {
std::atomic<std::uint64_t> gGeneration{1};
Uint32 gTextureFormat = SDL_PIXELFORMAT_RGBA32;
Uint32 gTargetFormat = 0;
int gOpaqueTag = 0;  // its address marks opaque textures
}  // namespace

void setTextureFormat(Uint32 format) {
    gTextureFormat = format;
}
Uint32 textureFormat() {
    return gTextureFormat;
}
void setTargetFormat(Uint32 format) {
    gTargetFormat = format;
}
Uint32 targetFormat() {
    return gTargetFormat;
}
void markOpaque(SDL_Texture* t, bool opaque) {
    SDL_SetTextureUserData(t, opaque ? &gOpaqueTag : nullptr);
}

namespace {

// The software renderer scales an image each time it draws it, and a scaled copy cut by a clip
// rectangle samples the image a little differently from the whole one: a frame redrawn in parts
// would not match. So it draws images at their size only: each image drawn scaled is scaled once
// (smoothly, unclipped) into a copy kept while it is drawn at that size, then copied pixel for
// pixel. A copy is kept per part of an image (sprites of one sheet), the latest size only.
struct ScaledCopy {
    SDL_Rect part;
    int w = 0, h = 0;
    SDL_Texture* copy = nullptr;
    std::uint64_t used = 0;
};
std::unordered_map<SDL_Texture*, std::vector<ScaledCopy>> gScaled;
std::size_t gScaledBytes = 0;
std::uint64_t gScaledUse = 0;
constexpr std::size_t kScaledBudget = std::size_t(48) << 20;  // about a dozen full frames

void dropOldestScaledCopy() {
    SDL_Texture* oldestKey = nullptr;
    std::size_t oldestIndex = 0;
    std::uint64_t oldest = UINT64_MAX;
    for (auto& [source, copies] : gScaled)
        for (std::size_t i = 0; i < copies.size(); ++i)
            if (copies[i].used < oldest) {
                oldest = copies[i].used;
                oldestKey = source;
                oldestIndex = i;
            }
    if (!oldestKey) return;
    auto& copies = gScaled[oldestKey];
    gScaledBytes -= std::size_t(copies[oldestIndex].w) * copies[oldestIndex].h * 4;
    SDL_DestroyTexture(copies[oldestIndex].copy);
    copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(oldestIndex));
    if (copies.empty()) gScaled.erase(oldestKey);
}

bool isSoftware(SDL_Renderer* r) {
    static SDL_Renderer* known = nullptr;
    static std::uint64_t knownGeneration = 0;
    static bool software = false;
    if (r != known || knownGeneration != gGeneration.load()) {
        SDL_RendererInfo info{};
        software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        known = r;
        knownGeneration = gGeneration.load();
    }
    return software;
}

// `part` of `t` scaled to w x h, or null (then the caller scales as it draws).
SDL_Texture* scaledCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& part, int w, int h) {
    auto& copies = gScaled[t];
    ScaledCopy* entry = nullptr;
    for (ScaledCopy& c : copies)
        if (c.part.x == part.x && c.part.y == part.y && c.part.w == part.w && c.part.h == part.h) entry = &c;
    if (entry && entry->w == w && entry->h == h) {
        entry->used = ++gScaledUse;
        return entry->copy;
    }
    if (std::size_t(w) * h * 4 > kScaledBudget / 4) return nullptr;  // a huge one stays scaled on the fly
    if (entry) {
        gScaledBytes -= std::size_t(entry->w) * entry->h * 4;
        SDL_DestroyTexture(entry->copy);
        entry->copy = nullptr;
    }
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    SDL_Texture* copy = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* target = copy ? SDL_GetRenderTarget(r) : nullptr;
    if (!copy || SDL_SetRenderTarget(r, copy) != 0) {
        if (copy) SDL_DestroyTexture(copy);
        if (entry) copies.erase(copies.begin() + (entry - copies.data()));
        if (copies.empty()) gScaled.erase(t);
        return nullptr;
    }
    // The image as it is, alpha included: no tint, no blending, smoothed as the image asks.
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(t, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(t, &ca);
    SDL_GetTextureBlendMode(t, &blend);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    const SDL_Rect whole{0, 0, w, h};
    SDL_RenderCopy(r, t, &part, &whole);
    SDL_SetRenderTarget(r, target);
    SDL_SetTextureColorMod(t, cr, cg, cb);
    SDL_SetTextureAlphaMod(t, ca);
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureUserData(copy, SDL_GetTextureUserData(t));  // opaque stays opaque
    auto& again = gScaled[t];                                 // the map may have been touched above
    ScaledCopy made{part, w, h, copy, ++gScaledUse};
    bool replaced = false;
    for (ScaledCopy& c : again)
        if (c.part.x == part.x && c.part.y == part.y && c.part.w == part.w && c.part.h == part.h) {
            c = made;
            replaced = true;
        }
    if (!replaced) again.push_back(made);
    gScaledBytes += std::size_t(w) * h * 4;
    while (gScaledBytes > kScaledBudget && gScaled.size() > 0) {
        const std::size_t before = gScaledBytes;
        dropOldestScaledCopy();
        if (gScaledBytes == before) break;
    }
    // The copy just made may itself have gone if it alone was over the budget.
    for (const ScaledCopy& c : gScaled[t])
        if (c.copy == copy) return copy;
    return nullptr;
}

}  // namespace

void forgetScaledCopies(SDL_Texture* t) {
    auto it = gScaled.find(t);
    if (it == gScaled.end()) return;
    for (const ScaledCopy& c : it->second) {
        gScaledBytes -= std::size_t(c.w) * c.h * 4;
        SDL_DestroyTexture(c.copy);
    }
    gScaled.erase(it);
}

std::uint64_t rendererGeneration() {
    return gGeneration.load();
}
void rendererChanged() {
    // The copies belong to the renderer that made them, which frees them itself.
    gScaled.clear();
    gScaledBytes = 0;
    ++gGeneration;
}

namespace {
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
}  // namespace

void texturedQuad(SDL_Renderer* r, SDL_Texture* t, const Vec2 corners[4], const Vec2 uv[4], Color tint) {
    const SDL_Color c = toSdl(tint);
    // A (possibly rotated or mirrored) rectangle goes through the copy path, which the software
    // renderer blits several times faster than triangles; only sheared quads need geometry.
    const Vec2 ex = corners[1] - corners[0], ey = corners[0] - corners[3];
    const float w = ex.length(), h = ey.length();
    if (w > 0 && h > 0 && std::abs(Vec2::dot(ex, ey)) <= 1e-3f * w * h) {
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        const float uL = uv[0].x, uR = uv[1].x, vT = uv[3].y, vB = uv[0].y;
        bool flipH = uL > uR;
        const bool flipV = vT > vB;
        const SDL_Rect src{static_cast<int>(std::lround(std::min(uL, uR) * tw)),
                           static_cast<int>(std::lround(std::min(vT, vB) * th)),
                           static_cast<int>(std::lround(std::abs(uR - uL) * tw)),
                           static_cast<int>(std::lround(std::abs(vB - vT) * th))};
        // y points down on screen: an unmirrored quad has ey a quarter turn clockwise of ex. A
        // mirrored one is drawn flipped, its x axis then running against ex.
        const bool mirrored = cross(ex, ey) < 0;
        if (mirrored) flipH = !flipH;
        const Vec2 xAxis = mirrored ? -ex : ex;
        const double angle = std::atan2(xAxis.y, xAxis.x) * 180.0 / 3.14159265358979323846;
        const Vec2 centre = (corners[1] + corners[3]) * 0.5f;
        const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        if (std::abs(angle) < 1e-3 && flip == 0) {
            // An opaque image drawn untinted covers what is under it: a plain copy, no blending.
            const bool opaque = c.a == 255 && SDL_GetTextureUserData(t) == &gOpaqueTag;
            // Where the software renderer puts it: whole pixels, as it cuts a float rectangle.
            const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                              static_cast<int>(dst.h)};
            SDL_Texture* drawn = t;
            SDL_Rect part = src;
            if ((at.w != src.w || at.h != src.h) && at.w > 0 && at.h > 0 && isSoftware(r)) {
                if (SDL_Texture* copy = scaledCopy(r, t, src, at.w, at.h)) {
                    drawn = copy;
                    part = {0, 0, at.w, at.h};
                    SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
                    SDL_SetTextureAlphaMod(drawn, c.a);
                }
            }
            SDL_SetTextureBlendMode(drawn, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (drawn != t)
                SDL_RenderCopy(r, drawn, &part, &at);
            else
                SDL_RenderCopyF(r, t, &src, &dst);
        } else {
            // Turned or mirrored, the software renderer draws through a copy with clear corners.
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_RenderCopyExF(r, t, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, c, {uv[i].x, uv[i].y}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, v, 4, kIndices, 6);
}

void fillConvex(SDL_Renderer* r, const Vec2* points, int count, Color color) {
    if (count < 3) return;
    const SDL_Color c = toSdl(color);
    std::vector<SDL_Vertex> v(count);
    for (int i = 0; i < count; ++i) v[i] = {{points[i].x, points[i].y}, c, {0, 0}};
    std::vector<int> idx;
    idx.reserve((count - 2) * 3);
    for (int i = 1; i + 1 < count; ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, v.data(), count, idx.data(), int(idx.size()));
}

void fillQuad(SDL_Renderer* r, const Vec2 corners[4], Color color) {
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    bool axisAligned = true;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = corners[i], b = corners[(i + 1) % 4];
        if (std::abs(a.x - b.x) > 1e-3f && std::abs(a.y - b.y) > 1e-3f) axisAligned = false;
        x0 = std::min(x0, a.x);
        x1 = std::max(x1, a.x);
        y0 = std::min(y0, a.y);
        y1 = std::max(y1, a.y);
    }
    if (!axisAligned) {
        fillConvex(r, corners, 4, color);
        return;
    }
    const SDL_Color c = toSdl(color);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    const SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRectF(r, &rect);
}

SDL_Surface* surfaceFromRgba(const std::uint8_t* rgba, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y)
        SDL_memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, rgba + std::size_t(y) * w * 4,
                   std::size_t(w) * 4);
    return s;
}

}  // namespace engine::sdl
