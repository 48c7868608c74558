/*
 * Draws a polyline as one filled quad per segment, with discs over the joints of thicker lines.
 * Points pass through worldPoint, so drawing and bounds agree on whether they are local or world,
 * and the width stays in world units whatever the object's scale.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/SdlDraw.h"

namespace engine {

void LineRenderer::setPosition(std::size_t index, Vec2 p) {
    // Writing past the end grows the list: index 5 on a two-point line leaves points 2 to 4 at
    // their default value.
    if (index >= points.size()) points.resize(index + 1);
    points[index] = p;
}

Vec2 LineRenderer::worldPoint(std::size_t i) const {
    return useWorldSpace ? points[i] : transform().transformPoint(points[i]);
}

Rect LineRenderer::bounds() const {
    if (points.empty()) {
        const Vec2 p = transform().position().xy();
        return {p.x, p.y, 0, 0};
    }
    Vec2 lo = worldPoint(0), hi = lo;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 p = worldPoint(i);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Half the width is added on each side, so a flat line from x 0 to 2 of width 0.1 spans -0.05
    // to 2.05.
    const float h = width / 2;
    return {lo.x - h, lo.y - h, hi.x - lo.x + width, hi.y - lo.y + width};
}

void LineRenderer::draw(DrawContext& context) {
    if (points.size() < 2 || width <= 0 || color.a <= 0) return;
    auto* r = static_cast<SDL_Renderer*>(context.nativeRenderer());
    if (!r) return;
    // Thin lines are still drawn one pixel wide.
    const float halfPx = std::max(width * context.pixelsPerUnit() / 2, 0.5f);
    std::vector<Vec2> px(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) px[i] = context.toPixels(worldPoint(i));

    const std::size_t segments = loop ? px.size() : px.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 a = px[i], b = px[(i + 1) % px.size()];
        const Vec2 d = b - a;
        const float len = d.length();
        // Coincident points have no direction, and the division below would be by zero.
        if (len <= 0) continue;
        // The segment's normal scaled to half the width: d = (10, 0) with halfPx 2 gives (0, 2),
        // so the quad reaches 2 px to either side.
        const Vec2 n{-d.y / len * halfPx, d.x / len * halfPx};
        const Vec2 quad[4] = {a + n, b + n, b - n, a - n};
        sdl::fillQuad(r, quad, color);
    }
    // Round joints (and caps) so bends have no gaps; translucent lines darken slightly there.
    if (halfPx >= 1.5f) {
        constexpr int kSides = 12;
        Vec2 disc[kSides];
        // An open line skips its two end points, so its ends stay flat; a loop has a joint at
        // every point.
        const std::size_t first = loop ? 0 : 1, last = loop ? px.size() : px.size() - 1;
        for (std::size_t i = first; i < last; ++i) {
            for (int k = 0; k < kSides; ++k) {
                const float a = 2 * kPi * k / kSides;
                disc[k] = px[i] + Vec2{std::cos(a) * halfPx, std::sin(a) * halfPx};
            }
            sdl::fillConvex(r, disc, kSides, color);
        }
    }
}

void LineRenderer::addPictureState(PictureHash& hash) const {
    hash.add(loop).add(width).add(useWorldSpace).add(points.size());
    if (!points.empty()) hash.bytes(points.data(), points.size() * sizeof(Vec2));
}

}  // namespace engine
