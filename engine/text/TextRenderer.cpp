/*
 * Draws a box of text placed in the world by its object's transform, and answers which link lies
 * under a world point. Drawing, measuring the painted area and finding a link go through refresh,
 * which turns world units into pixel settings for a cached TextBlock. That call has to come before
 * the block's settings or image rectangle are read, since both depend on the pixel density it is
 * given.
 */
#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextBlock.h"

namespace engine {

TextRenderer::TextRenderer() : block_(std::make_unique<TextBlock>()) {}
// A copy gets a block of its own rather than sharing the cache, and its laidOutPpu_ stays 0 until
// its first refresh.
TextRenderer::TextRenderer(const TextRenderer& o)
    : RenderComponent(o),
      text(o.text),
      font(o.font),
      fontSize(o.fontSize),
      rectSize(o.rectSize),
      alignment(o.alignment),
      wordWrap(o.wordWrap),
      richText(o.richText),
      outlineWidth(o.outlineWidth),
      outlineColor(o.outlineColor),
      block_(std::make_unique<TextBlock>()) {}
TextRenderer::~TextRenderer() = default;

void TextRenderer::worldCorners(Vec2 out[4]) const {
    const float hw = rectSize.x / 2, hh = rectSize.y / 2;
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i) out[i] = transform().transformPoint(local[i]);
}

Rect TextRenderer::bounds() const {
    Vec2 c[4];
    worldCorners(c);
    return Rect::enclosing(c, 4);
}

Rect TextRenderer::paintedBounds(float ppu) const {
    // The image may run out of the box (a long word, an outline): its corners, as draw maps them.
    Vec2 box[4];
    worldCorners(box);
    if (text.empty() || ppu <= 0) return Rect::enclosing(box, 4);
    refresh(ppu);
    const Rect img = block_->imageRect();
    const TextSettings& s = block_->settings();
    const float bw = std::max(s.boxWidth, 1.f), bh = std::max(s.boxHeight, 1.f);
    // World step per box pixel, rightwards along the bottom edge and downwards along the left one.
    // An unrotated box 2 units wide and 200 pixels across gives 0.01, so an image starting at x =
    // -4 reaches 0.04 units past the left edge.
    const Vec2 ex = (box[1] - box[0]) / bw, ey = (box[0] - box[3]) / bh;
    auto at = [&](float x, float y) { return box[3] + ex * x + ey * y; };
    const Vec2 c[8] = {box[0],
                       box[1],
                       box[2],
                       box[3],
                       at(img.x, img.y),
                       at(img.x + img.w, img.y),
                       at(img.x + img.w, img.y + img.h),
                       at(img.x, img.y + img.h)};
    return Rect::enclosing(c, img.w > 0 && img.h > 0 ? 8 : 4);
}

void TextRenderer::refresh(float ppu) const {
    // Laid out at the pixel size it is drawn at, so glyphs stay sharp at any window size.
    const Vec2 scale = transform().lossyScale();
    // Pixel sizes need a positive factor: a mirrored axis uses its magnitude, and a zero scale
    // counts as 1.
    const float sy = std::abs(scale.y) > 0 ? std::abs(scale.y) : 1.f;
    const float sx = std::abs(scale.x) > 0 ? std::abs(scale.x) : 1.f;
    const float unitPx = ppu * sy;
    TextSettings s;
    s.text = text;
    s.font = Resources::loadFont(font);
    // With ppu 100, scale 1 and fontSize 10 this is 10 * 0.1 * 100 = 100 pixels; an outlineWidth
    // of 0.2 then gives 0.2 * 100 * 0.5 = 10.
    s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * 0.1f * unitPx)));
    s.boxWidth = rectSize.x * ppu * sx;
    s.boxHeight = rectSize.y * unitPx;
    s.alignment = alignment;
    s.wordWrap = wordWrap;
    s.richText = richText;
    s.outlinePixels =
        outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * s.pixelSize * 0.5f))) : 0;
    block_->update(s);
    laidOutPpu_ = ppu;
}

void TextRenderer::draw(DrawContext& context) {
    if (text.empty() || color.a <= 0) return;
    refresh(context.pixelsPerUnit());
    Vec2 c[4];
    worldCorners(c);
    Vec2 px[4];
    for (int i = 0; i < 4; ++i) px[i] = context.toPixels(c[i]);
    block_->draw(context, px, color, outlineColor);
}

std::string TextRenderer::linkAt(Vec2 world) const {
    refresh(laidOutPpu_ > 0 ? laidOutPpu_ : 100.f);
    const TextSettings& s = block_->settings();
    const Vec2 local = transform().inverseTransformPoint(world);
    if (rectSize.x <= 0 || rectSize.y <= 0) return "";
    // Local y runs up from the centre, box y down from the top: in a 10 x 2 box of 1000 x 200
    // pixels, local (0, 1) becomes (500, 0).
    const Vec2 boxPx{(local.x / rectSize.x + 0.5f) * s.boxWidth, (0.5f - local.y / rectSize.y) * s.boxHeight};
    return block_->linkAt(boxPx);
}

void TextRenderer::addPictureState(PictureHash& hash) const {
    hash.add(text).add(font).add(fontSize).add(rectSize).add(alignment).add(wordWrap).add(richText);
    hash.add(outlineWidth).add(outlineColor);
}

}  // namespace engine
