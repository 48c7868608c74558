#include "engine/render/SdlDraw.h"

#include <atomic>
#include <vector>

namespace engine::sdl {

namespace {
std::atomic<std::uint64_t> gGeneration{1};
}

std::uint64_t rendererGeneration() { return gGeneration.load(); }
void rendererChanged() { ++gGeneration; }

void texturedQuad(SDL_Renderer* r, SDL_Texture* t, const Vec2 corners[4], const Vec2 uv[4], Color tint) {
    const SDL_Color c = toSdl(tint);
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

void fillQuad(SDL_Renderer* r, const Vec2 corners[4], Color color) { fillConvex(r, corners, 4, color); }

SDL_Surface* surfaceFromRgba(const std::uint8_t* rgba, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y)
        SDL_memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, rgba + std::size_t(y) * w * 4, std::size_t(w) * 4);
    return s;
}

}  // namespace engine::sdl
