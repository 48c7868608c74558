/*
 * Draws a sprite as a textured quad placed by its object's transform, and reports bounds, point
 * hits and picture state to go with it. worldCorners supplies the quad for draw and both bounds
 * methods, so the area reported follows what is painted. With effects on, draw swaps the sprite's
 * texture for a processed copy it owns and keeps while sprite and effects stay equal.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/SdlDraw.h"

namespace engine {

Vec2 SpriteRenderer::drawnSize() const {
    if (!sprite) return {0, 0};
    // Both sides must be positive to count: a size of (3, 0) falls back to the sprite's own size.
    return (size.x > 0 && size.y > 0) ? size : sprite->size();
}

void SpriteRenderer::worldCorners(Vec2 out[4]) const {
    const Vec2 s = drawnSize();
    const Vec2 pivot = sprite ? sprite->pivot() : Vec2{0.5f, 0.5f};
    // The pivot is a fraction of the size and lands on the local origin: size (2, 4) with pivot
    // (0.5, 0) spans x -1 to 1 and y 0 to 4.
    const float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
    const Vec2 local[4] = {{x0, y0}, {x0 + s.x, y0}, {x0 + s.x, y0 + s.y}, {x0, y0 + s.y}};
    for (int i = 0; i < 4; ++i) out[i] = transform().transformPoint(local[i]);
}

Rect SpriteRenderer::bounds() const {
    if (!sprite) {
        const Vec2 p = transform().position().xy();
        return {p.x, p.y, 0, 0};
    }
    Vec2 c[4];
    worldCorners(c);
    return Rect::enclosing(c, 4);
}

Rect SpriteRenderer::paintedBounds(float) const {
    const int pad = sprite ? effects.padding() : 0;
    if (pad <= 0) return bounds();
    // The outline grows the quad along its own edges, as draw does.
    Vec2 c[4];
    worldCorners(c);
    // Padding is in image pixels, so it is turned into a share of the quad: 4 pixels on a
    // rectangle 32 wide give 0.125, and a quad 2 units wide grows by 0.25 on each side.
    const float fx = pad / std::max(sprite->rect().w, 1.f), fy = pad / std::max(sprite->rect().h, 1.f);
    const Vec2 ex = (c[1] - c[0]) * fx, ey = (c[3] - c[0]) * fy;
    const Vec2 grown[4] = {c[0] - ex - ey, c[1] + ex - ey, c[2] + ex + ey, c[3] - ex + ey};
    return Rect::enclosing(grown, 4);
}

bool SpriteRenderer::containsPoint(Vec2 world) const {
    if (!sprite) return false;
    // Testing in local space keeps the hit exact for a rotated object, where bounds() would be too
    // large.
    const Vec2 local = transform().inverseTransformPoint(world);
    const Vec2 s = drawnSize();
    const Vec2 pivot = sprite->pivot();
    const Rect r{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    return r.contains(local);
}

void SpriteRenderer::draw(DrawContext& context) {
    if (!sprite || !sprite->texture() || color.a <= 0.f) return;
    auto* renderer = static_cast<SDL_Renderer*>(context.nativeRenderer());
    if (!renderer) return;

    const Texture* texture = sprite->texture().get();
    Rect uvRect = sprite->rect();
    Vec2 c[4];
    worldCorners(c);

    if (effects.any()) {
        // effectedSprite_ owns its sprite, so a new sprite cannot reuse that address and pass for
        // the cached one.
        if (!effected_ || effectedSprite_ != sprite || !(effectedWith_ == effects)) {
            Bitmap img = effects.apply(texture->image(), sprite->rect(), &outlineCache_);
            effected_ = Texture::create(std::move(img), texture->name() + "(effects)");
            // Set before nativeTexture below, which reads smooth as it creates the SDL texture.
            effected_->smooth = texture->smooth;
            effectedWith_ = effects;
            effectedSprite_ = sprite;
        }
        texture = effected_.get();
        uvRect = {0, 0, float(texture->width()), float(texture->height())};
        if (const int pad = effects.padding(); pad > 0) {
            // Grow the quad by the padding, along the quad's own edges.
            const float fx = pad / std::max(sprite->rect().w, 1.f),
                        fy = pad / std::max(sprite->rect().h, 1.f);
            // Both edge vectors are taken before the corners move, since each corner's shift
            // depends on them.
            const Vec2 ex = (c[1] - c[0]) * fx, ey = (c[3] - c[0]) * fy;
            c[0] = c[0] - ex - ey;
            c[1] = c[1] + ex - ey;
            c[2] = c[2] + ex + ey;
            c[3] = c[3] - ex + ey;
        }
    } else if (effected_) {
        effected_.reset();
        effectedSprite_.reset();
    }

    Vec2 px[4];
    for (int i = 0; i < 4; ++i) px[i] = context.toPixels(c[i]);
    // Screen pixels per pixel of the texture along the quad's edges: what a scalable
    // texture's pixels are made for.
    texture->fitDrawnScale(std::max((px[1] - px[0]).length() / std::max(uvRect.w, 1.f),
                                    (px[3] - px[0]).length() / std::max(uvRect.h, 1.f)));
    // Fetched after fitDrawnScale, which may destroy the SDL texture to remake it at another size.
    auto* native = static_cast<SDL_Texture*>(texture->nativeTexture(renderer));
    if (!native) return;
    const float tw = float(texture->width()), th = float(texture->height());
    float u0 = uvRect.x / tw, u1 = (uvRect.x + uvRect.w) / tw;
    float v0 = uvRect.y / th, v1 = (uvRect.y + uvRect.h) / th;  // v0 is the top row
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Corners start at the bottom left but texture rows at the top, so the bottom corners take v1.
    const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    sdl::texturedQuad(renderer, native, px, uv, color);
}

void SpriteRenderer::addPictureState(PictureHash& hash) const {
    hash.add(flipX).add(flipY).add(size).add(sprite.get());
    if (sprite) {
        hash.add(sprite->rect())
            .add(sprite->pivot())
            .add(sprite->pixelsPerUnit())
            .add(sprite->texture().get());
        if (sprite->texture()) hash.add(sprite->texture()->version()).add(sprite->texture()->smooth);
    }
    const SpriteEffects& e = effects;
    // Effect fields are listed by hand: a new one that changes the picture must be added here too.
    hash.add(e.negative).add(e.outline).add(e.outlineColor).add(e.outlineWidth).add(e.tint).add(e.tintColor);
    hash.add(e.grayscale).add(e.rgbTintEnabled).add(e.rgbTint).add(e.amount);
}

}  // namespace engine
