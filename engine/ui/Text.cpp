/*
 * Gathers the element's fields and rectangle into a TextSettings, scales them from canvas units to
 * pixels and hands them to a TextBlock for layout, drawing and link lookup. Drawing, link lookup
 * and the first size query all go through refresh, which also records the scale and font size it
 * used. Link lookup reuses that recorded scale.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/resources/Resources.h"
#include "engine/text/TextBlock.h"
#include "engine/ui/Canvas.h"

namespace engine {

// The inputs and result of the last best-fit search; a size of 0 means none has been stored.
struct Text::FitCache {
    TextSettings key;
    int min = 0, max = 0, size = 0;
};

Text::Text() : block_(std::make_unique<TextBlock>()), fit_(std::make_unique<FitCache>()) {}
// The copy gets its own block and an empty cache, and its recorded scale and size start at 0, so
// it is laid out afresh.
Text::Text(const Text& o)
    : Graphic(o),
      text(o.text),
      font(o.font),
      fontSize(o.fontSize),
      alignment(o.alignment),
      wordWrap(o.wordWrap),
      richText(o.richText),
      bestFit(o.bestFit),
      minSize(o.minSize),
      maxSize(o.maxSize),
      outlineWidth(o.outlineWidth),
      outlineColor(o.outlineColor),
      block_(std::make_unique<TextBlock>()),
      fit_(std::make_unique<FitCache>()) {}
Text::~Text() = default;

void Text::refresh(float scale) const {
    const Rect r = canvasRect();
    TextSettings s;
    s.text = text;
    s.font = Resources::loadFont(font);
    s.boxWidth = std::abs(r.w) * scale;
    s.boxHeight = std::abs(r.h) * scale;
    s.alignment = alignment;
    s.wordWrap = wordWrap;
    s.richText = richText;
    int size = fontSize;
    if (bestFit) {
        // Fitted in canvas units, so the chosen size does not depend on the window size.
        TextSettings probe = s;
        probe.boxWidth = std::abs(r.w);
        probe.boxHeight = std::abs(r.h);
        FitCache& f = *fit_;
        // The probe was copied before pixelSize and outlinePixels are set, so a change in window
        // scale or outline alone does not force a new search.
        if (!(probe == f.key) || f.min != minSize || f.max != maxSize || f.size == 0) {
            f.key = probe;
            f.min = minSize;
            f.max = maxSize;
            f.size = TextBlock::bestFit(probe, minSize, maxSize);
        }
        size = f.size;
    }
    resolvedSize_ = size;
    // Size 36 at scale 1.5 gives 54 pixels; tiny results are held at 1.
    s.pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
    // A width of 0.1 at 54 pixels gives 2.7, rounded to 3; a positive width gets at least one
    // pixel.
    s.outlinePixels =
        outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * s.pixelSize * 0.5f))) : 0;
    block_->update(s);
    laidOutScale_ = scale;
}

int Text::resolvedFontSize() const {
    if (resolvedSize_ == 0) refresh(1.f);
    return resolvedSize_;
}

void Text::drawUI(UIDrawContext& context, Color tinted) {
    if (text.empty()) return;
    refresh(context.scale);
    Vec2 px[4];
    context.corners(canvasRect(), px);
    block_->draw(context.frame, px, tinted, outlineColor);
}

std::string Text::linkAt(Vec2 screen) const {
    const Canvas* c = canvas();
    if (!c) return "";
    const float scale = laidOutScale_ > 0 ? laidOutScale_ : c->scaleFactor();
    refresh(scale);
    const Rect r = canvasRect();
    // Flipping y: with the rectangle at y 100, height 50 and scale 2, a point at y 140 lies 20
    // pixels below the top.
    const Vec2 p = c->screenToCanvas(screen);
    // Box pixels: from the top-left corner, y down.
    const Vec2 box{(p.x - r.x) * scale, (r.y + r.h - p.y) * scale};
    return block_->linkAt(box);
}

void Text::addPictureState(PictureHash& hash) const {
    hash.add(text).add(font).add(fontSize).add(alignment).add(wordWrap).add(richText).add(bestFit);
    hash.add(minSize).add(maxSize).add(outlineWidth).add(outlineColor);
}

}  // namespace engine
