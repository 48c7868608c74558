#pragma once
// A polygon collider: any simple polygon, convex or not.

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

/// A simple polygon (no self-intersections) given by its corners in local units, in either
/// winding; concave outlines are split into convex pieces. The default is a unit square.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    /// At least 3 points; fewer are logged as an error and leave the collider without a shape.
    void setPoints(std::vector<Vec2> points);

protected:
    void buildShapes(detail::ShapeSink& sink) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
