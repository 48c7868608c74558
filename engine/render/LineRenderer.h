#pragma once
// A polyline of `width` world units through points set by code (often every frame).

#include <vector>

#include "engine/render/RenderComponent.h"

namespace engine {

class LineRenderer : public RenderComponent {
public:
    /// Points in world units (or in the object's local space when `useWorldSpace` is false).
    std::vector<Vec2> points;
    /// Joins the last point back to the first.
    bool loop = false;
    float width = 0.1f;
    bool useWorldSpace = true;

    void setPositions(std::vector<Vec2> p) { points = std::move(p); }
    void setPosition(std::size_t index, Vec2 p);
    std::size_t positionCount() const { return points.size(); }

    void draw(DrawContext& context) override;
    Rect bounds() const override;
    void addPictureState(PictureHash& hash) const override;

private:
    Vec2 worldPoint(std::size_t i) const;
};

}  // namespace engine
