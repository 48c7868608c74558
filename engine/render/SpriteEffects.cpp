/*
 * Bakes the enabled effects into a new image. A first pass recolours the pixels of the rectangle
 * and writes them inset by the padding; with an outline, a second pass lays that result over the
 * border colour. The border's coverage comes from the source's alpha, the rectangle and the width,
 * so a caller's cache can carry it between calls while the amount and colours change.
 */
#include "engine/render/SpriteEffects.h"

#include <algorithm>
#include <cmath>

namespace engine {

int SpriteEffects::padding() const {
    // Rounded up so that a fractional width still fits: 2.5 needs 3 pixels a side.
    return (outline && amount > 0.f) ? int(std::ceil(std::max(outlineWidth, 0.f))) : 0;
}

Bitmap SpriteEffects::apply(const Bitmap& source, Rect rect, OutlineCache* cache) const {
    if (!any() || !source.valid()) return {};
    const int rx = int(rect.x), ry = int(rect.y), rw = int(rect.w), rh = int(rect.h);
    const int pad = padding();
    Bitmap out(rw + 2 * pad, rh + 2 * pad);
    const float k = std::clamp(amount, 0.f, 1.f);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };

    for (int y = 0; y < rh; ++y) {
        for (int x = 0; x < rw; ++x) {
            Color c = source.pixel(rx + x, ry + y);
            // Each effect works on the result of the one before, so the order matters: a tint
            // after grayscale still colours the grey.
            if (negative) {
                c.r = lerp(c.r, 1 - c.r, k);
                c.g = lerp(c.g, 1 - c.g, k);
                c.b = lerp(c.b, 1 - c.b, k);
            }
            if (grayscale) {
                const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                c.r = lerp(c.r, grey, k);
                c.g = lerp(c.g, grey, k);
                c.b = lerp(c.b, grey, k);
            }
            if (tint) {
                const float t = k * tintColor.a;
                c.r = lerp(c.r, tintColor.r, t);
                c.g = lerp(c.g, tintColor.g, t);
                c.b = lerp(c.b, tintColor.b, t);
            }
            if (rgbTintEnabled) {
                c.r = std::clamp(c.r + rgbTint.r * k, 0.f, 1.f);
                c.g = std::clamp(c.g + rgbTint.g * k, 0.f, 1.f);
                c.b = std::clamp(c.b + rgbTint.b * k, 0.f, 1.f);
            }
            out.setPixel(x + pad, y + pad, c);
        }
    }
    if (pad == 0) return out;

    // Outline: the alpha of each pixel's most opaque neighbour within the width, drawn under
    // the sprite, so soft edges blend into the border.
    const float radius = std::max(outlineWidth, 0.f);
    const int r = pad;
    OutlineCache local;
    OutlineCache& c = cache ? *cache : local;
    // The source is recognised by its address, not its pixels, so a cache must not outlive a
    // change to them.
    const bool cached = c.source == &source && c.rect == rect && c.width == radius &&
                        c.reach.size() == std::size_t(out.width) * out.height;
    std::vector<float>& reach = c.reach;
    if (!cached) {
        c.source = &source;
        c.rect = rect;
        c.width = radius;
        reach.assign(std::size_t(out.width) * out.height, 0.f);
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                float best = 0;
                for (int dy = -r; dy <= r && best < 1.f; ++dy) {
                    for (int dx = -r; dx <= r; ++dx) {
                        // Keeps the search round: with a width of 2.5, offset (2, 1) gives 5,
                        // within 6.25, but (2, 2) gives 8 and is skipped.
                        if (dx * dx + dy * dy > radius * radius) continue;
                        const int sx = x + dx - pad, sy = y + dy - pad;
                        if (sx < 0 || sy < 0 || sx >= rw || sy >= rh) continue;
                        best = std::max(best, source.pixel(rx + sx, ry + sy).a);
                        if (best >= 1.f) break;
                    }
                }
                reach[std::size_t(y) * out.width + x] = best;
            }
        }
    }
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const Color s = out.pixel(x, y);
            const float oa = reach[std::size_t(y) * out.width + x] * outlineColor.a * k;
            // s over the outline colour.
            const float a = s.a + oa * (1 - s.a);
            // Skipping empty pixels avoids a division by zero below. With s.a 0.5 and oa 1, a is 1
            // and the colour is half sprite, half outline.
            if (a <= 0) continue;
            Color px;
            px.r = (s.r * s.a + outlineColor.r * oa * (1 - s.a)) / a;
            px.g = (s.g * s.a + outlineColor.g * oa * (1 - s.a)) / a;
            px.b = (s.b * s.a + outlineColor.b * oa * (1 - s.a)) / a;
            px.a = a;
            out.setPixel(x, y, px);
        }
    }
    return out;
}

}  // namespace engine
