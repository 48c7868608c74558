#pragma once
// Draws a sprite at its object's transform, tinted by `color`, with optional flips and effects.

#include <memory>

#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteEffects.h"

namespace engine {

class SpriteRenderer : public RenderComponent {
public:
    /// The sprite drawn; null draws nothing (bounds are then an empty rectangle at the object).
    std::shared_ptr<Sprite> sprite;
    bool flipX = false;
    bool flipY = false;
    /// Drawn size in world units before the transform's scale; (0, 0) uses the sprite's own size.
    Vec2 size{0, 0};
    /// Effects drawn on this renderer only; change the fields freely, the result is cached.
    SpriteEffects effects;

    void setSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    void clearSprite() { sprite.reset(); }

    void draw(DrawContext& context) override;
    Rect bounds() const override;
    Rect paintedBounds(float pixelsPerUnit) const override;
    void addPictureState(PictureHash& hash) const override;
    /// Corners in world units: bottom-left, bottom-right, top-right, top-left.
    void worldCorners(Vec2 out[4]) const;
    /// Whether the world point falls on the sprite's rectangle.
    bool containsPoint(Vec2 world) const;

private:
    Vec2 drawnSize() const;
    std::shared_ptr<Texture> effected_;
    SpriteEffects effectedWith_;
    std::shared_ptr<Sprite> effectedSprite_;
    SpriteEffects::OutlineCache outlineCache_;
};

}  // namespace engine
