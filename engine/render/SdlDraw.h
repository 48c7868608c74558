#pragma once
// Engine-internal: drawing helpers over SDL_Renderer shared by the render, text and UI modules.
// Includes SDL, so only engine .cpp files include it.

#include <SDL.h>

#include <cstdint>

#include "engine/core/Math.h"

namespace engine::sdl {

/// Bumped whenever a renderer is created or destroyed, so cached textures know they are stale
/// (destroying a renderer frees its textures).
std::uint64_t rendererGeneration();
void rendererChanged();

/// The pixel format images are uploaded in: the one the frame is drawn into, so the software
/// renderer blends them on its fast path (a format whose channels sit elsewhere takes SDL's
/// generic per-pixel path, several times slower). RGBA32 unless the runtime says otherwise.
void setTextureFormat(Uint32 format);
Uint32 textureFormat();
/// The exact pixel format of what a software renderer draws into (its surface or the window's),
/// which a picture copied in that same format reaches by SDL's fastest copy and scale; 0 when a
/// GPU renderer draws (it converts anything as it uploads).
void setTargetFormat(Uint32 format);
Uint32 targetFormat();
/// Marks a texture whose every pixel is opaque, so an untinted copy of it needs no blending.
void markOpaque(SDL_Texture* t, bool opaque);
/// Drops the scaled copies the software renderer keeps of `t`: call before its pixels change or
/// it is destroyed.
void forgetScaledCopies(SDL_Texture* t);

inline SDL_Color toSdl(Color c) {
    auto ch = [](float v) { return Uint8(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

/// A textured quad; corners in pixels in the order bottom-left, bottom-right, top-right, top-left
/// of the image, uv the matching texture coordinates (0..1, v down).
void texturedQuad(SDL_Renderer* r, SDL_Texture* t, const Vec2 corners[4], const Vec2 uv[4], Color tint);
/// A filled convex polygon in pixels.
void fillConvex(SDL_Renderer* r, const Vec2* points, int count, Color color);
/// A filled quad with per-corner pixels (any order around the quad).
void fillQuad(SDL_Renderer* r, const Vec2 corners[4], Color color);

/// Converts an RGBA image into a surface (the surface owns a copy of the pixels).
SDL_Surface* surfaceFromRgba(const std::uint8_t* rgba, int w, int h);

}  // namespace engine::sdl
