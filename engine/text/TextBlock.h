#pragma once
// Engine-internal: lays out and rasterises a block of (rich) text inside a box, cached until an
// input changes. Shared by world text and UI text.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/TextAlignment.h"

namespace engine {

class DrawContext;

struct TextSettings {
    std::string text;
    std::shared_ptr<Font> font;
    int pixelSize = 16;
    /// The box in pixels.
    float boxWidth = 100, boxHeight = 100;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrap = true;
    /// Reads <link=ID>...</link>; other text is drawn as it stands.
    bool richText = true;
    int outlinePixels = 0;
    bool operator==(const TextSettings&) const = default;
};

struct TextLink {
    std::string id;
    /// Box-local pixel rectangles (top-left origin) covered by the link's text.
    std::vector<Rect> rects;
};

class TextBlock {
public:
    /// Re-lays out and re-rasterises only when the settings changed.
    void update(const TextSettings& settings);
    const TextSettings& settings() const { return settings_; }

    /// The text's extent inside the box, box-local pixels (top-left origin).
    Rect textRect() const { return textRect_; }
    /// Where draw puts the text's image (outline included), box-local pixels (top-left origin);
    /// empty when there is nothing to draw.
    Rect imageRect() const;
    int lineCount() const { return lines_; }
    /// Whether the text fits the box (height, and every word within the width).
    bool fits() const { return fits_; }
    const std::vector<TextLink>& links() const { return links_; }
    /// The link id at a box-local pixel, or "".
    std::string linkAt(Vec2 boxPixel) const;

    /// Draws the text with its box's corners (pixels; bottom-left, bottom-right, top-right,
    /// top-left), the fill tinted `color`, the outline `outlineColor`.
    void draw(DrawContext& context, const Vec2 boxCorners[4], Color color, Color outlineColor);

    /// The largest pixel size in [minSize, maxSize] at which `settings` fits its box.
    static int bestFit(TextSettings settings, int minSize, int maxSize);

private:
    struct Run {
        std::string text;
        float x = 0, top = 0, width = 0;
        int link = -1;
    };
    void layout();
    void rasterize();

    TextSettings settings_;
    bool valid_ = false;
    std::vector<Run> runs_;
    std::vector<TextLink> links_;
    Rect textRect_{};
    int lines_ = 0;
    bool fits_ = true;
    float lineHeight_ = 0;
    // The image covers the text (and its outline); its top-left corner in box pixels.
    Vec2 imageOrigin_{};
    std::shared_ptr<Texture> fill_, outline_;
};

}  // namespace engine
