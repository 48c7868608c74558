/*
 * Draws the element as a textured quad, or as a filled one when it has no sprite or texture. The
 * rectangle stays in canvas units until corners() turns it into pixels.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/RenderComponent.h"
#include "engine/render/SdlDraw.h"
#include "engine/render/Sprite.h"

namespace engine {

void Image::drawUI(UIDrawContext& context, Color tinted) {
    auto* r = static_cast<SDL_Renderer*>(context.frame.nativeRenderer());
    if (!r) return;
    Rect rect = canvasRect();
    Vec2 px[4];
    if (!sprite || !sprite->texture()) {
        context.corners(rect, px);
        sdl::fillQuad(r, px, tinted);
        return;
    }
    const Rect src = sprite->rect();
    if (preserveAspect && src.w > 0 && src.h > 0 && rect.w != 0 && rect.h != 0) {
        const float aspect = src.w / src.h;
        // Takes the largest size of the sprite's aspect that fits: a square sprite in 200 x 100
        // becomes 100 x 100, moved right by 50. The absolute values keep a mirrored rectangle's
        // centre in place.
        const float w = std::min(std::abs(rect.w), std::abs(rect.h) * aspect);
        const float h = w / aspect;
        rect = {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
    }
    context.corners(rect, px);
    const Texture& t = *sprite->texture();
    // Passes the larger ratio of drawn pixels to source pixels; a sprite 64 wide drawn 128 wide
    // gives 2 across. The lower bound of 1 avoids dividing by zero.
    t.fitDrawnScale(std::max((px[1] - px[0]).length() / std::max(src.w, 1.f),
                             (px[3] - px[0]).length() / std::max(src.h, 1.f)));
    auto* native = static_cast<SDL_Texture*>(t.nativeTexture(r));
    if (!native) return;
    const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
    const float u0 = src.x / tw, u1 = (src.x + src.w) / tw, v0 = src.y / th, v1 = (src.y + src.h) / th;
    // Corners start at the bottom left and v grows downwards, so v1 comes first; otherwise the
    // picture would be upside down.
    const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    sdl::texturedQuad(r, native, px, uv, tinted);
}

void Image::addPictureState(PictureHash& hash) const {
    hash.add(preserveAspect).add(sprite.get());
    if (sprite) {
        hash.add(sprite->rect()).add(sprite->texture().get());
        if (sprite->texture()) hash.add(sprite->texture()->version()).add(sprite->texture()->smooth);
    }
}

}  // namespace engine
