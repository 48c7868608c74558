#pragma once
// A sprite: a rectangle cut from a texture, with a pivot, drawn at 100 pixels per world unit.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
public:
    /// `rect` in texture pixels from the top left; `pivot` normalised in the rectangle with (0, 0)
    /// at the bottom left and (0.5, 0.5) the centre. A null texture gives the placeholder.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                          std::string name = "");
    /// The whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, std::string_view name = "");

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const { return name_; }
    /// Size in world units.
    Vec2 size() const { return {rect_.w / pixelsPerUnit_, rect_.h / pixelsPerUnit_}; }
    /// Bounds in the sprite's own space (world units, pivot at the origin).
    Rect localBounds() const;
    bool isPlaceholder() const { return texture_ && texture_->isPlaceholder(); }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.f;
    std::string name_;
};

}  // namespace engine
