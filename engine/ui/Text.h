#pragma once
// UI text: a named font and size in canvas units, laid out in the element's rectangle, with an
// optional best fit that picks the largest size that fits.

#include <memory>
#include <string>

#include "engine/text/TextAlignment.h"
#include "engine/ui/Graphic.h"

namespace engine {

class TextBlock;

class Text : public Graphic {
public:
    Text();
    Text(const Text& other);
    ~Text() override;

    /// UTF-8; "\n" breaks a line; with `richText`, <link=ID>...</link> marks a link.
    std::string text;
    /// A font name for Resources::loadFont; "" is the default font.
    std::string font;
    /// Canvas units from line to line, about (the font's pixel size at the reference resolution).
    int fontSize = 36;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrap = true;
    bool richText = true;
    /// Shrinks (or grows) the size to the largest in [minSize, maxSize] that fits the rectangle.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 60;
    float outlineWidth = 0.f;
    Color outlineColor = Color::black();

    /// The size drawn last (the best-fit result when best fit is on); before any draw, the size
    /// the reference resolution would give.
    int resolvedFontSize() const;
    /// The id of the link under a window pixel (bottom-left origin), or "".
    std::string linkAt(Vec2 screen) const;

protected:
    void drawUI(UIDrawContext& context, Color tinted) override;

public:
    void addPictureState(PictureHash& hash) const override;

private:
    void refresh(float scale) const;
    std::unique_ptr<TextBlock> block_;
    mutable float laidOutScale_ = 0;
    mutable int resolvedSize_ = 0;
    // The last best-fit search, so an unchanged text is not searched again every frame.
    struct FitCache;
    std::unique_ptr<FitCache> fit_;
};

}  // namespace engine
