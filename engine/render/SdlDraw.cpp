#include "engine/render/SdlDraw.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace engine::sdl {

namespace {
std::atomic<std::uint64_t> gGeneration{1};
Uint32 gTextureFormat = SDL_PIXELFORMAT_RGBA32;
int gOpaqueTag = 0;  // its address marks opaque textures
}  // namespace

void setTextureFormat(Uint32 format) {
    gTextureFormat = format;
}
Uint32 textureFormat() {
    return gTextureFormat;
}
void markOpaque(SDL_Texture* t, bool opaque) {
    SDL_SetTextureUserData(t, opaque ? &gOpaqueTag : nullptr);
}

std::uint64_t rendererGeneration() {
    return gGeneration.load();
}
void rendererChanged() {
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
            SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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
