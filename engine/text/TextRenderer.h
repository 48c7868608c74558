#pragma once
// Text in the world: a named font, a size, a colour, an optional outline, laid out in a box of
// `rectSize` world units centred on the object and sorted with the sprites.

#include <memory>
#include <string>

#include "engine/render/RenderComponent.h"
#include "engine/text/TextAlignment.h"

namespace engine {

class TextBlock;

class TextRenderer : public RenderComponent {
public:
    TextRenderer();
    TextRenderer(const TextRenderer& other);
    ~TextRenderer() override;

    /// UTF-8; "\n" breaks a line; with `richText`, <link=ID>...</link> marks a link.
    std::string text;
    /// A font name for Resources::loadFont; "" is the default font.
    std::string font;
    /// Font size: 10 is one world unit from line to line, about.
    float fontSize = 10.f;
    /// The layout box in world units (before the transform's scale), centred on the object.
    Vec2 rectSize{10, 2};
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrap = true;
    bool richText = true;
    /// Outline thickness as a fraction of the font size (0 = none, 0.2 is bold).
    float outlineWidth = 0.f;
    Color outlineColor = Color::black();

    void draw(DrawContext& context) override;
    Rect bounds() const override;
    Rect paintedBounds(float pixelsPerUnit) const override;
    void addPictureState(PictureHash& hash) const override;
    /// The id of the link under a world point, or "" (laid out at the last drawn size).
    std::string linkAt(Vec2 world) const;
    /// The box's corners in world units: bottom-left, bottom-right, top-right, top-left.
    void worldCorners(Vec2 out[4]) const;

private:
    void refresh(float pixelsPerUnit) const;
    std::unique_ptr<TextBlock> block_;
    mutable float laidOutPpu_ = 0;
};

}  // namespace engine
